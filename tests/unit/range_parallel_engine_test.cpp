// Byte ranges scanned in parallel against the fast engine's sequential scan:
// the same blocks and the same files, on an input whose features cross the
// ranges' starts, with ranges and warm-ups small enough that many starts are
// wrong at first and scanned again, and with more threads than cores.
#include "engine/range_parallel_engine.h"

#include <gtest/gtest.h>

#include <map>

#include "block_record.h"
#include "engine/fast_engine.h"
#include "engine/stepped_records.h"
#include "engine/stream_position.h"
#include "seam_fixture.h"
#include "tables/fast_tables.h"

namespace velmorat {
namespace {

class RecordingBlocks final : public BlockSink {
  public:
    std::vector<test::BlockRecord> blocks;
    void format_block(std::string& out, const RunText& run) const override {
        test::append_block_record(out, run);
    }
    void write_formatted(const char* bytes, std::size_t size) override {
        for (auto& b : test::read_block_records(bytes, size)) blocks.push_back(std::move(b));
    }
};

// What the files would hold, per record, and the order they were created in.
class RecordingFiles final : public FileRunSink {
  public:
    std::vector<int> created;
    std::map<int, std::u16string> text;
    void open_run(const RunText& run) override {
        note(run.record);
        text[run.record] += u"\n@" + std::u16string(run.chars, run.count);
    }
    void extend_run(int record, const char16_t* chars, std::size_t count, std::uint64_t) override {
        note(record);
        text[record] += std::u16string(chars, count);
    }

  private:
    void note(int record) {
        if (!text.count(record)) created.push_back(record);
        text[record];
    }
};

std::vector<int> fixture_records() {
    std::array<bool, SLOT_COUNT> selected{};
    for (int slot : test::seam_fixture_slots()) selected[slot] = true;
    return stepped_records(selected);
}

void scan_all(ScanEngine& engine, const std::string& input) {
    const std::uint8_t lead_in[LEAD_IN] = {};
    engine.scan(lead_in, LEAD_IN, 0);
    // in uneven pieces, as reads may come
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    for (std::size_t at = 0, piece = 1000; at < input.size();
         at += piece, piece = piece * 7 % 65521 + 1)
        engine.scan(bytes + at, std::min(piece, input.size() - at), LEAD_IN + at);
    engine.finish();
}

struct Split {
    RangeSizes sizes;
    unsigned threads;
};

TEST(RangeParallelEngine, MakesTheSequentialOutput) {
    ASSERT_NE(embedded_fast_blob(), nullptr);
    const std::vector<int> records = fixture_records();
    const std::string input = test::seam_fixture(1 << 16);
    RecordingBlocks want_blocks;
    RecordingFiles want_files;
    {
        FastEngine blocks(records, want_blocks, 1);
        scan_all(blocks, input);
        FastEngine files(records, want_files, 1);
        scan_all(files, input);
    }
    ASSERT_GT(want_blocks.blocks.size(), 1000u);
    for (const Split& split :
         {Split{{1 << 16, 1 << 12}, 4}, Split{{10007, 512}, 3}, Split{{4099, 64}, 64},
          Split{{1 << 20, 1 << 15}, 2}, Split{{5000, 5000}, 1},
          // so little output held that ranges stop early and the rest of
          // their rounds is scanned again
          Split{{1 << 16, 1 << 12, false, 40000}, 4}, Split{{1 << 18, 1 << 14, true, 1}, 6},
          Split{{4099, 4099, false, 3000}, 1},
          // starts found wrong and rounds that stop, joined while the next
          // round is scanned, on more threads than cores
          Split{{4099, 64, false, 30000}, 40}}) {
        SCOPED_TRACE(std::to_string(split.sizes.range) + " bytes a range, " +
                     std::to_string(split.threads) + " threads");
        RecordingBlocks blocks;
        RangeParallelEngine by_blocks(records, blocks, split.threads, MIN_RUN, split.sizes);
        scan_all(by_blocks, input);
        EXPECT_TRUE(blocks.blocks == want_blocks.blocks);
        RecordingFiles files;
        RangeParallelEngine by_files(records, files, split.threads, MIN_RUN, split.sizes);
        scan_all(by_files, input);
        EXPECT_EQ(files.created, want_files.created);
        EXPECT_TRUE(files.text == want_files.text);
        // short warm-ups cannot establish every start on this input
        if (split.sizes.warm_up < 1 << 12) {
            EXPECT_GT(by_blocks.rescanned(), 0u);
        }
        if (split.sizes.held < 1 << 20) {
            EXPECT_GT(by_blocks.stopped(), 0u);
            EXPECT_GT(by_files.stopped(), 0u);
        }
    }
}

TEST(RangeParallelEngine, ShortInputsAndTheShortestRuns) {
    ASSERT_NE(embedded_fast_blob(), nullptr);
    const std::vector<int> records = fixture_records();
    const std::string fixture = test::seam_fixture(1 << 12);
    for (const std::string& input :
         {std::string(), std::string("abc"), fixture.substr(0, 100), fixture}) {
        for (std::uint32_t min_length : {1u, 4u, 256u}) {
            RecordingBlocks want, got;
            FastEngine sequential(records, want, 1, min_length);
            scan_all(sequential, input);
            RangeParallelEngine ranges(records, got, 8, min_length, RangeSizes{97, 13});
            scan_all(ranges, input);
            EXPECT_TRUE(got.blocks == want.blocks) << input.size() << " bytes, " << min_length;
        }
    }
}

}  // namespace
}  // namespace velmorat
