// The ordered merge on made-up blocks: by trigger position, and on one
// position in slot order, across merge spans, whatever the number of
// threads.
#include "engine/block_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <thread>
#include <tuple>

#include "block_record.h"

namespace velmorat {
namespace {

class RecordingBlocks final : public BlockSink {
  public:
    std::vector<test::BlockRecord> blocks;
    std::size_t writes = 0;
    void format_block(std::string& out, const RunText& run) const override {
        test::append_block_record(out, run);
    }
    void write_formatted(const char* bytes, std::size_t size) override {
        ++writes;
        for (auto& b : test::read_block_records(bytes, size)) blocks.push_back(std::move(b));
    }
};

struct Made {
    std::uint64_t trigger;
    std::u16string text;  // unique within a case
};
using MadeLanes = std::vector<std::vector<Made>>;  // in slot order

// The block a lane makes of `m`: the record is 10 + the lane's slot, the
// characters lie some way before the trigger.
test::BlockRecord block_of(std::size_t lane, const Made& m) {
    const std::uint64_t last = m.trigger - 3;
    return {static_cast<int>(10 + lane), m.text, last - 2 * m.text.size() + 1, last};
}

std::vector<test::BlockRecord> merged(const MadeLanes& made, std::uint64_t first, std::size_t count,
                                      unsigned threads) {
    std::vector<LaneBlocks> lanes(made.size());
    std::vector<const LaneBlocks*> pointers;
    for (std::size_t l = 0; l < made.size(); ++l) {
        lanes[l].record = static_cast<int>(10 + l);
        for (const Made& m : made[l]) {
            const test::BlockRecord b = block_of(l, m);
            lanes[l].add(m.trigger, RunText{b.record, b.text.data(), b.text.size(), b.first_byte,
                                            b.last_byte});
        }
        pointers.push_back(&lanes[l]);
    }
    RecordingBlocks sink;
    WorkerPool pool(threads);
    BlockMerge merge;
    merge.write(pointers, first, count, sink, pool);
    if (sink.blocks.empty()) {
        EXPECT_EQ(sink.writes, 0u);  // nothing to write is no write at all
    }
    return sink.blocks;
}

// The blocks of `made` named in `order`, as the sink should see them.
std::vector<test::BlockRecord> expected(const MadeLanes& made,
                                        const std::vector<std::u16string>& order) {
    std::map<std::u16string, test::BlockRecord> by_text;
    for (std::size_t l = 0; l < made.size(); ++l)
        for (const Made& m : made[l]) by_text.emplace(m.text, block_of(l, m));
    std::vector<test::BlockRecord> blocks;
    for (const auto& text : order) blocks.push_back(by_text.at(text));
    return blocks;
}

constexpr std::uint64_t S = MERGE_SPAN;

TEST(BlockMerge, OrdersByTriggerThenBySlot) {
    struct Case {
        const char* what;
        std::uint64_t first;
        std::size_t count;
        MadeLanes lanes;
        std::vector<std::u16string> order;
    };
    const std::vector<Case> cases = {
        {"ties on one position go in slot order",
         64,
         100,
         {{{70, u"a"}}, {{70, u"b"}}, {{70, u"c"}}},
         {u"a", u"b", u"c"}},
        {"positions before slots",
         64,
         100,
         {{{80, u"a80"}, {90, u"a90"}}, {{70, u"b70"}, {90, u"b90"}}},
         {u"b70", u"a80", u"a90", u"b90"}},
        {"across merge spans",
         64,
         3 * S,
         {{{64 + S - 1, u"a1"}, {64 + S, u"a2"}, {64 + 3 * S - 1, u"a3"}},
          {{64, u"b0"}, {64 + S, u"b2"}, {64 + 2 * S, u"b4"}}},
         {u"b0", u"a1", u"a2", u"b2", u"b4", u"a3"}},
        {"a batch of part of a span, far into the stream",
         5'000'000,
         S + 7,
         {{{5'000'000 + S + 6, u"a"}}, {{5'000'000, u"b"}, {5'000'000 + S + 6, u"c"}}},
         {u"b", u"a", u"c"}},
        {"empty lanes", 64, 100, {{}, {{100, u"b"}}, {}, {{99, u"d"}}, {}}, {u"d", u"b"}},
        {"no blocks at all", 64, 4 * S, {{}, {}}, {}},
        {"one lane",
         64,
         2 * S,
         {{{65, u"x"}, {64 + S, u"y"}, {64 + S + 1, u"z"}}},
         {u"x", u"y", u"z"}},
    };
    for (const Case& c : cases) {
        for (unsigned threads : {0u, 3u}) {
            SCOPED_TRACE(c.what + std::string(", threads besides the caller: ") +
                         std::to_string(threads));
            EXPECT_EQ(merged(c.lanes, c.first, c.count, threads), expected(c.lanes, c.order));
        }
    }
}

// Many spans and more lanes than threads: the window of spans waiting to be
// written wraps around many times.
TEST(BlockMerge, AFullBatchComesOutInOrder) {
    constexpr std::uint64_t first = 64;
    constexpr std::size_t count = 64 * S;
    std::mt19937 rng(14);
    MadeLanes lanes(7);
    std::vector<std::tuple<std::uint64_t, std::size_t, std::u16string>> all;  // trigger, slot
    for (std::size_t l = 0; l < lanes.size(); ++l) {
        for (std::uint64_t p = first + rng() % 40; p < first + count; p += 1 + rng() % 40) {
            std::u16string text = u"block " + std::u16string(1, static_cast<char16_t>(u'A' + l)) +
                                  std::u16string(1 + rng() % 20, u'x');
            for (std::uint64_t v = p; v; v /= 10) text += static_cast<char16_t>(u'0' + v % 10);
            lanes[l].push_back({p, text});
            all.emplace_back(p, l, text);
        }
    }
    std::sort(all.begin(), all.end());
    std::vector<std::u16string> order;
    for (const auto& [p, l, text] : all) order.push_back(text);
    for (unsigned threads : {0u, 1u, 5u}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(merged(lanes, first, count, threads), expected(lanes, order));
    }
    // More threads than cores, again and again: threads wait for the window
    // and for each other's writes in every order the scheduler finds.
    const unsigned crowd = 3 * std::max(2u, std::thread::hardware_concurrency());
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(merged(lanes, first, count, crowd), expected(lanes, order));
    }
}

// A format of heads and UTF-16LE characters alone, which the merge writes
// itself when the sink names its heads, and otherwise asks the sink for.
class HeadedBlocks final : public BlockSink {
  public:
    explicit HeadedBlocks(bool plain) : plain_(plain) {
        // heads of every length around the merge's pieces of 4, 8 and 16
        // bytes, an empty one among them
        for (int r = 0; r < 64; ++r)
            heads_.add(std::string(static_cast<std::size_t>(r % 37), 'a' + r % 26));
    }
    std::string out;
    void format_block(std::string& to, const RunText& run) const override {
        to.append(heads_.head(run.record), heads_.size(run.record));
        to.append(reinterpret_cast<const char*>(run.chars), 2 * run.count);
    }
    void write_formatted(const char* bytes, std::size_t size) override { out.append(bytes, size); }
    const BlockHeads* plain_heads() const override { return plain_ ? &heads_ : nullptr; }

  private:
    bool plain_;
    BlockHeads heads_;
};

TEST(BlockMerge, WritesAPlainFormatAsTheSinkWould) {
    constexpr std::uint64_t first = 64;
    constexpr std::size_t count = 9 * S + 5;
    std::mt19937 rng(3);
    std::vector<LaneBlocks> lanes(40);
    std::vector<const LaneBlocks*> pointers;
    std::u16string chars;
    for (std::size_t l = 0; l < lanes.size(); ++l) {
        lanes[l].record = static_cast<int>(l + 20);
        for (std::uint64_t p = first + rng() % 9; p < first + count; p += 1 + rng() % 9) {
            // of every length from 1 to a full block
            const std::size_t length = rng() % 3 ? 1 + rng() % 20 : 1 + rng() % RUN_CAPACITY;
            chars.resize(length);
            for (char16_t& c : chars) c = static_cast<char16_t>(rng());
            lanes[l].add(p, RunText{lanes[l].record, chars.data(), length, p - length, p});
        }
        pointers.push_back(&lanes[l]);
    }
    HeadedBlocks asked(false);
    {
        WorkerPool pool(0);
        BlockMerge().write(pointers, first, count, asked, pool);
    }
    ASSERT_GT(asked.out.size(), 100000u);
    const unsigned crowd = 3 * std::max(2u, std::thread::hardware_concurrency());
    for (unsigned threads : {0u, 1u, 4u, crowd}) {
        SCOPED_TRACE(threads);
        HeadedBlocks plain(true);
        WorkerPool pool(threads);
        BlockMerge merge;
        // twice: the second batch finds the first one's buffers
        merge.write(pointers, first, count, plain, pool);
        merge.write(pointers, first, count, plain, pool);
        EXPECT_TRUE(plain.out == asked.out + asked.out);
    }
    // one lane, through the merge's own loop
    HeadedBlocks one_asked(false), one_plain(true);
    WorkerPool pool(2);
    BlockMerge().write(std::span(pointers).first(1), first, count, one_asked, pool);
    BlockMerge().write(std::span(pointers).first(1), first, count, one_plain, pool);
    EXPECT_GT(one_plain.out.size(), 1000u);
    EXPECT_TRUE(one_plain.out == one_asked.out);
}

}  // namespace
}  // namespace velmorat
