// A sparse file of more than 4 GiB: positions must not wrap at 32 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "test_support.h"

namespace velmorat::test {
namespace {

TEST(HugeFile, StringsAroundFourGiBComeOutWholeAndApart) {
    constexpr std::uint64_t GIB4 = std::uint64_t{1} << 32;
    constexpr std::uint64_t LEAD_IN = 64;  // file byte k is stream position 64 + k
    struct Placed {
        std::uint64_t offset;
        std::string text;
    };
    const std::uint64_t size = GIB4 + 3 * 131072 + 17;
    const std::vector<Placed> strings = {
        {0, "head"},
        // across the 4 GiB stream position
        {GIB4 - LEAD_IN - 6, "across the position line"},
        {GIB4 - 11, "just before"},  // its last byte is file offset 4 GiB - 1
        // with positions cut to 32 bits this would continue "head"
        {GIB4 + 4, "tail"},
        {size - 12, "the very end"},
    };
    TempDir dir;
    const auto big = dir.path() / "big.bin";
    {
        std::ofstream f(big, std::ios::binary);
        for (const Placed& p : strings) {
            f.seekp(static_cast<std::streamoff>(p.offset));
            f << p.text;
        }
    }
    ASSERT_EQ(std::filesystem::file_size(big), size);

    // both scans at once: each reads 4 GiB of zeros
    const std::string exe = VELMORAT_EXE;
    const std::string command = "cd '" + dir.path().string() + "' && ('" + exe +
                                "' -qds8 big.bin >s.out 2>s.err & '" + exe +
                                "' -qdm8 big.bin >m.out 2>m.err & wait)";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::u16string name = u"utf-8,Unicode (UTF-8)";
    std::string blocks, file = "\xFF\xFE" + utf16le(name);
    for (const Placed& p : strings) {
        const std::u16string text(p.text.begin(), p.text.end());
        blocks += output_block(name, text);
        file += utf16le(u"\r\n" + text);
    }
    EXPECT_EQ(read_file_bytes(dir.path() / "s.err"), "");
    EXPECT_EQ(read_file_bytes(dir.path() / "m.err"), "");
    EXPECT_EQ(read_file_bytes(dir.path() / "s.out"), blocks);
    EXPECT_EQ(read_file_bytes(dir.path() / "m.out"), "v_utf-8,Unicode (UTF-8)\r\n");
    EXPECT_EQ(read_file_bytes(dir.path() / "v_utf-8,Unicode (UTF-8)"), file);
}

}  // namespace
}  // namespace velmorat::test
