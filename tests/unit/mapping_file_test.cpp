// The mapping files the generator reads: hexadecimal bytes and code points,
// comments and CR LF line ends read; a malformed line stops the build.
#include "mapping_file.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace velmorat::gen {
namespace {

// Each test writes one m.txt into its own temporary directory and has read_mapping("m") read it
// back. SetUp must point the reader there before any read, because the directory is a setting kept
// outside the fixture. Good lines are checked entry by entry, bad ones by how the process ends.
class MappingFile : public ::testing::Test {
  protected:
    void SetUp() override { set_mapping_dir(dir_.path()); }
    // Puts back the build's own directory, so that later tests in this process don't read from
    // dir_.
    void TearDown() override { set_mapping_dir(VELMORAT_MAPPING_DIR); }
    void write(const std::string& lines) const { dir_.write("m.txt", lines); }

  private:
    test::TempDir dir_;
};

TEST_F(MappingFile, ReadsBytesAndCodePointsInHex) {
    write(
        "# a comment\n"
        "41\t0041\n"
        "8140\t3000   # trailing comment\r\n"
        "\n"
        "fe4F\tE7c8\n"
        "81308130\t10FFFF\n");
    const Mapping m = read_mapping("m");
    // Six lines give four entries, since the comment and the empty line yield none. A different
    // count must stop here, as the loop indexes both four-element vectors by m.size().
    ASSERT_EQ(m.size(), 4u);
    const std::vector<std::vector<std::uint8_t>> bytes = {
        {0x41}, {0x81, 0x40}, {0xFE, 0x4F}, {0x81, 0x30, 0x81, 0x30}};
    const std::vector<std::uint32_t> code_points = {0x41, 0x3000, 0xE7C8, 0x10FFFF};
    for (std::size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i].bytes, bytes[i]) << i;
        EXPECT_EQ(m[i].code_point, code_points[i]) << i;
    }
}

TEST_F(MappingFile, AMalformedLineStopsTheBuild) {
    struct Case {
        const char* line;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {"4\t0041\n", "malformed"},
             {"0041\n", "malformed"},
             {"4g\t0041\n", "bad byte"},
             {"+1\t0041\n", "bad byte"},
             {"41\t\n", "missing code point"},
             {"41\t0x41\n", "bad code point"},
             {"41\t-41\n", "bad code point"},
             {"41\t12 34\n", "bad code point"},
             {"41\t100000000\n", "bad code point"},  // beyond 32 bits
         }) {
        SCOPED_TRACE(c.line);
        write(c.line);
        // read_mapping exits on a bad line, so each call runs in a child process and the loop goes
        // on. The message is a pattern searched for in the child's standard error.
        EXPECT_EXIT(read_mapping("m"), ::testing::ExitedWithCode(1), c.message);
    }
}

}  // namespace
}  // namespace velmorat::gen
