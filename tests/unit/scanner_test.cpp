// The scan's output depends on the bytes only, never on how they were read.
#include "app/scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "app/engine_factory.h"
#include "engine/stdout_sink.h"
#include "tables/catalogue.h"
#include "test_support.h"

namespace velmorat::test {
namespace {

// The context is the std::string whose address the tests give to OutputBuffer; as this reports ok
// each time, the scans here meet no write failure.
platform::WriteStatus append_to_string(void* context, const void* data, std::size_t size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    return platform::WriteStatus::ok;
}

// Sink and engine are built anew for each call, so two results can differ only through the read
// size. Everything written is gathered in one string and returned whole.
std::string scan_with_read_size(const std::filesystem::path& file, std::vector<int> records,
                                std::size_t read_size) {
    std::string captured;
    {
        OutputBuffer out(append_to_string, &captured, 4096);
        StdoutSink sink(out);
        const auto engine = make_engine(records, sink);
        const platform::File input = platform::open_input(file.string());
        EXPECT_TRUE(input.valid());
        EXPECT_EQ(scan_input(input, false, *engine, read_size), ScanEnd::complete);
        platform::close_file(input);
        // finish may still hand pending runs to the sink, which writes into the buffer, so the
        // flush has to come after it.
        engine->finish();
        out.flush();
    }
    return captured;
}

// Text in several encodings between random bytes, some of it across the
// 131072-byte boundary.
std::string mixed_input(std::size_t size, unsigned seed) {
    // A fixed seed, and the remainder instead of a library distribution, give the same bytes on
    // every standard library.
    std::mt19937 rng(seed);
    std::string data(size, '\0');
    for (char& c : data) c = static_cast<char>(rng() % 256);
    // The explicit length keeps the zero bytes: nine characters of two bytes make 18, where a
    // plain literal would end after the "w".
    const std::string pieces[] = {
        "plain ASCII words here", std::string("w\0i\0d\0e\0 \0t\0e\0x\0t\0", 18),
        "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6", std::string(300, 'L')};
    // Steps of at least 1000 keep the pieces, at most 300 bytes long, from overlapping, and the
    // margin of 400 keeps the last one from lengthening the data.
    for (std::size_t at = 0; at + 400 < size; at += 1000 + rng() % 9000) {
        const std::string& p = pieces[rng() % 4];
        data.replace(at, p.size(), p);
    }
    const std::string across = "this string crosses the read boundary";
    // Placed last so that no piece overwrites it: 10 of its 37 bytes lie before the boundary and
    // 27 after.
    data.replace(131072 - 10, across.size(), across);
    return data;
}

TEST(Scanner, OutputDoesNotDependOnTheReadSize) {
    TempDir dir;
    const auto file = dir.write("in.bin", mixed_input(131072 + 5000, 7));
    const std::vector<int> records = {IBM037, SHIFT_JIS, WINDOWS_1252, KOI8_R, GB18030, UTF7,
                                      UTF8,   ULE01,     ULE06,        ULE51,  UBE01};
    const std::string reference = scan_with_read_size(file, records, CHUNK_SIZE);
    ASSERT_NE(reference.find(utf16le(u"this string crosses the read boundary")), std::string::npos);
    // Size 1 parts every multi-byte character. Full reads of 7 end at 131068 and 131075, both
    // inside the crossing string, while 4096 divides 131072 and so ends a read at the boundary
    // itself.
    for (std::size_t read_size : {1, 7, 4096}) {
        SCOPED_TRACE(read_size);
        EXPECT_EQ(scan_with_read_size(file, records, read_size), reference);
    }
}

TEST(Scanner, ShortFilesAndExactChunks) {
    TempDir dir;
    for (std::size_t size : {0, 1, 20, 63, 64, 65, 131072, 262144}) {
        SCOPED_TRACE(size);
        std::string data(size, '\x01');
        // The text ends with the file, so no later byte breaks its run and it comes out only if
        // the end of the input is handled. Sizes 0 and 1 have no room for it and must give
        // nothing.
        if (size >= 4) data.replace(size - 4, 4, "tail");
        const auto file = dir.write("f" + std::to_string(size), data);
        const std::string out = scan_with_read_size(file, {UTF8}, CHUNK_SIZE);
        EXPECT_EQ(out, size >= 4 ? output_block(u"utf-8,Unicode (UTF-8)", u"tail") : "");
    }
}

// Stops at its `polls`-th question, and keeps what the progress was told.
class StopAfter final : public ScanStop, public ScanProgress {
  public:
    explicit StopAfter(int polls) : polls_(polls) {}
    // True exactly once, at the question that brings the count to 0; later questions take it below
    // 0 and get false again.
    bool should_stop() override { return --polls_ == 0; }
    void advanced(std::uint64_t bytes) override { told.push_back(bytes); }
    std::vector<std::uint64_t> told;

  private:
    int polls_;
};

TEST(Scanner, AStopEndsTheScanBetweenReads) {
    TempDir dir;
    const auto file = dir.write("in.bin", std::string(3 * 4096, 'x'));
    // 12288 bytes make three reads of 4096. Progress is told even when the first question stops
    // the scan, hence the lone 0; a stop at the third question comes after two reads, at 8192; 100
    // questions are never reached, so all four amounts are told.
    for (const auto& [polls, end, told] :
         {std::tuple{1, ScanEnd::stopped, std::vector<std::uint64_t>{0}},
          std::tuple{3, ScanEnd::stopped, std::vector<std::uint64_t>{0, 4096, 8192}},
          std::tuple{100, ScanEnd::complete, std::vector<std::uint64_t>{0, 4096, 8192, 12288}}}) {
        SCOPED_TRACE(polls);
        std::string captured;
        OutputBuffer out(append_to_string, &captured, 4096);
        StdoutSink sink(out);
        const auto engine = make_engine({134}, sink);
        StopAfter stop(polls);
        const platform::File input = platform::open_input(file.string());
        EXPECT_EQ(scan_input(input, false, *engine, 4096, &stop, &stop), end);
        platform::close_file(input);
        EXPECT_EQ(stop.told, told);
    }
}

}  // namespace
}  // namespace velmorat::test
