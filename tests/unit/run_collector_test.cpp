// Runs of adjacent characters: when they end, how long ones are split, and
// what each output mode is handed.
#include "engine/run_collector.h"

#include <gtest/gtest.h>

#include <string>

#include "block_record.h"

namespace velmorat {
namespace {

struct Event {
    char kind;  // 'b' block, 'o' open run, 'x' extend run
    int record;
    std::u16string text;
    bool operator==(const Event&) const = default;
};

class RecordingBlocks final : public BlockSink {
  public:
    std::vector<Event> events;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;  // first and last byte
    void format_block(std::string& out, const RunText& t) const override {
        test::append_block_record(out, t);
    }
    void write_formatted(const char* bytes, std::size_t size) override {
        for (const test::BlockRecord& b : test::read_block_records(bytes, size)) {
            events.push_back({'b', b.record, b.text});
            spans.emplace_back(b.first_byte, b.last_byte);
        }
    }
};

class RecordingFiles final : public FileRunSink {
  public:
    std::vector<Event> events;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;  // first and last byte
    void open_run(const RunText& t) override {
        events.push_back({'o', t.record, {t.chars, t.count}});
        spans.emplace_back(t.first_byte, t.last_byte);
    }
    void extend_run(int r, const char16_t* chars, std::size_t count, std::uint64_t last) override {
        events.push_back({'x', r, {chars, count}});
        spans.emplace_back(last, last);
    }
};

// Feeds one-byte characters at consecutive positions from `start`.
void feed(RunCollector& rc, int record, std::uint64_t start, const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) rc.emit_char(record, start + i, 1, text[i]);
}

std::u16string letters(std::size_t n) {
    std::u16string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char16_t>(u'a' + i % 26);
    return s;
}

TEST(RunCollector, BlocksModeWritesRunsOfFourOrMoreWhenTheyBreak) {
    RecordingBlocks sink;
    RunCollector rc(sink);
    feed(rc, 1, 10, u"abc");   // three: never written
    feed(rc, 1, 20, u"defg");  // four: written when the next one starts
    feed(rc, 1, 30, u"hello");
    feed(rc, 1, 35, u"world");     // adjacent to "hello": one run
    rc.emit_char(1, 50, 2, u'x');  // a two-byte character starting at 49: not adjacent
    EXPECT_EQ(sink.events, (std::vector<Event>{{'b', 1, u"defg"}, {'b', 1, u"helloworld"}}));
    EXPECT_EQ(sink.spans[1], (std::pair<std::uint64_t, std::uint64_t>{30, 39}));
    rc.flush();
    EXPECT_EQ(sink.events.size(), 2u);  // "x" alone stays unwritten
}

TEST(RunCollector, MultiByteAdjacencyUsesTheFirstByte) {
    RecordingBlocks sink;
    RunCollector rc(sink);
    // characters of 2 bytes ending at 1, 3, 5, 7: adjacent
    for (std::uint64_t p = 1; p <= 7; p += 2) rc.emit_char(0, p, 2, u'A' + p);
    // a 3-byte character ending at 11 starts at 9: one byte gap
    rc.emit_char(0, 11, 3, u'Z');
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].text.size(), 4u);
}

TEST(RunCollector, LongRunsComeOutWholeInBlocksOf256) {
    RecordingBlocks sink;
    RunCollector rc(sink);
    const std::u16string text = letters(256 + 256 + 3);
    feed(rc, 2, 100, text);
    rc.flush();
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[0].text, text.substr(0, 256));
    EXPECT_EQ(sink.events[1].text, text.substr(256, 256));
    // a continuation block is written however short it is
    EXPECT_EQ(sink.events[2].text, text.substr(512));
    // each block knows where its own first and last characters lie
    EXPECT_EQ(sink.spans[1], (std::pair<std::uint64_t, std::uint64_t>{356, 611}));
    std::u16string joined;
    for (const auto& e : sink.events) joined += e.text;
    EXPECT_EQ(joined, text);
}

TEST(RunCollector, ExactlyFullRunIsOneBlock) {
    RecordingBlocks sink;
    RunCollector rc(sink);
    feed(rc, 2, 100, letters(256));
    feed(rc, 2, 1000, u"ab");
    rc.flush();
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].text.size(), 256u);
}

TEST(RunCollector, FlushGoesLastFirstByFirstCharacter) {
    RecordingBlocks sink;
    RunCollector rc(sink);
    feed(rc, 7, 0, u"a");  // record 7 has its first character first
    feed(rc, 3, 10, u"bbbb");
    feed(rc, 7, 20, u"cccc");
    rc.flush();
    EXPECT_EQ(sink.events, (std::vector<Event>{{'b', 3, u"bbbb"}, {'b', 7, u"cccc"}}));
}

TEST(RunCollector, FileModeStreamsEveryRunFromItsFourthCharacter) {
    RecordingFiles sink;
    RunCollector rc(sink);
    feed(rc, 5, 0, u"abc");  // dropped
    feed(rc, 5, 10, u"defgh");
    feed(rc, 5, 20, u"ijkl");
    rc.flush();  // nothing pending: all already handed out
    EXPECT_EQ(sink.events,
              (std::vector<Event>{{'o', 5, u"defg"}, {'x', 5, u"h"}, {'o', 5, u"ijkl"}}));
}

TEST(RunCollector, ShortestRunIsASetting) {
    // runs of 1, 2, 5 and 256 + 3 characters, apart from each other
    const std::vector<std::u16string> runs = {u"a", u"bc", u"defgh", letters(259)};
    struct Case {
        std::uint32_t min_length;
        std::vector<std::u16string> blocks;  // the texts written in blocks mode
    };
    const std::vector<Case> cases = {
        {1, {u"a", u"bc", u"defgh", letters(256), letters(259).substr(256)}},
        {2, {u"bc", u"defgh", letters(256), letters(259).substr(256)}},
        {5, {u"defgh", letters(256), letters(259).substr(256)}},
        {6, {letters(256), letters(259).substr(256)}},
        // a run that fills its buffer is long enough: the rest follows it
        {256, {letters(256), letters(259).substr(256)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min_length);
        RecordingBlocks blocks;
        RecordingFiles files;
        RunCollector in_blocks(blocks, c.min_length);
        RunCollector in_files(files, c.min_length);
        std::uint64_t at = 0;
        for (const std::u16string& run : runs) {
            feed(in_blocks, 4, at, run);
            feed(in_files, 4, at, run);
            at += run.size() + 10;
        }
        in_blocks.flush();
        in_files.flush();
        std::vector<Event> expected;
        for (const std::u16string& text : c.blocks) expected.push_back({'b', 4, text});
        EXPECT_EQ(blocks.events, expected);
        // in file mode a run opens at its min_length-th character and the
        // rest of it follows one by one
        std::vector<Event> opened;
        for (const Event& e : files.events)
            if (e.kind == 'o') opened.push_back(e);
        std::vector<Event> expected_opened;
        for (const std::u16string& run : runs)
            if (run.size() >= c.min_length)
                expected_opened.push_back({'o', 4, run.substr(0, c.min_length)});
        EXPECT_EQ(opened, expected_opened);
    }
}

}  // namespace
}  // namespace velmorat
