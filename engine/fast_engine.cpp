#include "engine/fast_engine.h"

#include <algorithm>
#include <thread>

#include "engine/ascii_pages.h"
#include "engine/block_merge.h"
#include "engine/fast_lane.h"
#include "engine/input_batch.h"
#include "engine/run_rules.h"
#include "engine/same_lists.h"
#include "engine/widen_bytes.h"
#include "engine/worker_pool.h"
#include "tables/decoder_step.h"
#include "tables/fast_tables.h"
#include "tables/table_limits.h"

namespace velmorat {
namespace {

// Input bytes stepped per batch. A batch of random bytes makes about seven
// blocks a byte with every encoding selected; this size (with MERGE_SPAN)
// keeps the events and the formatted output of one batch within a few tens
// of megabytes.
constexpr std::size_t BATCH = FAST_BATCH;

// Costly walks first, so that the last tasks of a batch are short ones:
// rows, then pairs that skip nothing, byte maps, and the skipping pairs.
int cost_of(const FastTable& t) {
    if (t.kind == FAST_ROWS) return 3;
    if (t.kind == FAST_BYTE_MAP) return 1;
    return t.pair_skip == SKIP_NONE ? 2 : 0;
}

}  // namespace

struct FastEngine::State {
    BlockSink* blocks;  // one of the two
    FileRunSink* files;
    std::vector<FastLane> lanes;                 // in slot order
    std::vector<const LaneBlocks*> lane_blocks;  // the lanes' blocks, in slot order
    std::vector<std::size_t> by_cost;            // lane indices, costly first
    unsigned threads;
    // Started with the first full batch: a small input (a probe, a short
    // file) is scanned on the calling thread alone, without starting any.
    std::unique_ptr<WorkerPool> pool;
    InputBatch batch{BATCH};
    BlockMerge merge;
    std::vector<bool> file_opened;  // by lane
    // Standard-output mode: by lane, the earlier lane of the same lists whose
    // blocks it takes instead of stepping, or -1.
    std::vector<int> same_as;
    bool silent = false;
    // Standard-output mode, where some lane's page reads printable ASCII as
    // itself: where the batch has printable ASCII and its bytes as units,
    // made once for all those lanes.
    bool ascii_pages = false;
    ByteSet ascii;
    std::vector<std::uint64_t> ascii_marks;
    std::vector<char16_t> units;

    State(BlockSink* b, FileRunSink* f, unsigned t) : blocks(b), files(f), threads(t) {}

    WorkerPool& workers(bool full_batch) {
        if (!pool) pool = std::make_unique<WorkerPool>(full_batch ? threads - 1 : 0);
        return *pool;
    }
};

FastEngine::FastEngine(const std::vector<int>& records, BlockSink& sink, unsigned threads,
                       std::uint32_t min_length)
    : FastEngine(records, &sink, nullptr, threads, min_length) {}

FastEngine::FastEngine(const std::vector<int>& records, FileRunSink& sink, unsigned threads,
                       std::uint32_t min_length)
    : FastEngine(records, nullptr, &sink, threads, min_length) {}

FastEngine::FastEngine(const std::vector<int>& records, BlockSink* blocks, FileRunSink* files,
                       unsigned threads, std::uint32_t min_length) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    state_ = std::make_unique<State>(blocks, files, threads);
    State& s = *state_;
    s.lanes.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        FastLane& lane = s.lanes[i];
        lane.record = records[i];
        lane.blocks.record = records[i];
        lane.table = fast_table(records[i]);
        lane.run.min_length = min_length;
        s.lane_blocks.push_back(&lane.blocks);
        s.by_cost.push_back(i);
    }
    std::stable_sort(s.by_cost.begin(), s.by_cost.end(), [&](std::size_t a, std::size_t b) {
        return cost_of(s.lanes[a].table) > cost_of(s.lanes[b].table);
    });
    s.file_opened.assign(records.size(), false);
    s.same_as.assign(records.size(), -1);
    if (blocks) s.same_as = earlier_with_same_lists(records);
    for (std::size_t i = 0; i < records.size(); ++i)
        if (s.same_as[i] >= 0) s.lanes[i].blocks.same_as = &s.lanes[s.same_as[i]].blocks;
    if (blocks) {
        s.ascii = printable_ascii();
        s.ascii_marks.resize(mark_words(BATCH));
        s.units.resize(BATCH);
        for (FastLane& lane : s.lanes) {
            lane.ascii_page = reads_ascii_as_itself(lane.table);
            lane.ascii_marks = s.ascii_marks.data();
            lane.blocks.shared_units = s.units.data();
            s.ascii_pages = s.ascii_pages || (lane.ascii_page && !lane.blocks.same_as);
        }
    }
}

FastEngine::~FastEngine() = default;

void FastEngine::scan(const std::uint8_t* bytes, std::size_t count, std::uint64_t position) {
    State& s = *state_;
    s.batch.add(bytes, count, position, [this] { process_batch(); });
}

void FastEngine::process_batch() {
    State& s = *state_;
    if (s.batch.size() == 0) return;
    const std::uint8_t* b = s.batch.data();
    const std::size_t n = s.batch.size();
    const std::uint64_t pos0 = s.batch.position();
    WorkerPool& pool = s.workers(s.batch.is_full());
    if (s.ascii_pages) {
        mark_bytes(s.ascii, b, n, s.ascii_marks.data());
        widen_bytes(b, n, s.units.data());
    }
    pool.run(s.lanes.size(), [&](std::size_t i) {
        FastLane& lane = s.lanes[s.by_cost[i]];
        if (lane.blocks.same_as) return;
        if (s.files)
            lane.step<true>(b, n, pos0);
        else
            lane.step<false>(b, n, pos0);
    });
    if (s.silent) {
        // The kernels clear what a lane found at the start of its next batch.
    } else if (s.files) {
        replay_file_actions();
    } else {
        s.merge.write(s.lane_blocks, pos0, n, *s.blocks, pool);
    }
    s.batch.clear();
}

void FastEngine::flush_input() { process_batch(); }

void FastEngine::set_silent(bool silent) { state_->silent = silent; }

std::vector<LaneState> FastEngine::lane_states() const {
    std::vector<LaneState> states;
    states.reserve(state_->lanes.size());
    for (const FastLane& lane : state_->lanes)
        states.push_back(LaneState{lane.row, lane.node, lane.deep, lane.run, lane.first_char});
    return states;
}

void FastEngine::set_lane_states(const std::vector<LaneState>& states) {
    State& s = *state_;
    for (std::size_t l = 0; l < s.lanes.size() && l < states.size(); ++l) {
        FastLane& lane = s.lanes[l];
        const std::uint32_t min_length = lane.run.min_length;
        lane.row = states[l].row;
        lane.node = states[l].node;
        lane.deep = states[l].deep;
        lane.run = states[l].run;
        lane.run.min_length = min_length;
        lane.first_char = states[l].first_char;
    }
}

void FastEngine::forget_first_chars() {
    for (FastLane& lane : state_->lanes) {
        lane.run.in_use = false;
        lane.first_char = 0;
    }
}

// Files are independent of each other, so each lane's actions go to its file
// in its own order; only the creation of files (and so the list on standard
// output) follows the order of the plain engine.
void FastEngine::replay_file_actions() {
    State& s = *state_;
    std::vector<std::pair<std::uint64_t, std::size_t>> opening;  // position, lane
    for (std::size_t l = 0; l < s.lanes.size(); ++l)
        if (!s.file_opened[l] && !s.lanes[l].actions.empty())
            opening.emplace_back(s.lanes[l].actions.front().position, l);
    std::sort(opening.begin(), opening.end());
    const auto replay = [&](const FastLane& lane, const FileAction& a) {
        const char16_t* chars = lane.action_chars.data() + a.offset;
        if (a.opens)
            s.files->open_run(RunText{lane.record, chars, a.count, a.first_byte, a.last_byte});
        else
            s.files->extend_run(lane.record, chars, a.count, a.last_byte);
    };
    for (const auto& [position, l] : opening) {
        replay(s.lanes[l], s.lanes[l].actions.front());
        s.file_opened[l] = true;
    }
    for (std::size_t l = 0; l < s.lanes.size(); ++l) {
        const FastLane& lane = s.lanes[l];
        const bool first_done = std::any_of(opening.begin(), opening.end(),
                                            [&](const auto& o) { return o.second == l; });
        for (std::size_t k = first_done ? 1 : 0; k < lane.actions.size(); ++k)
            replay(lane, lane.actions[k]);
    }
}

void FastEngine::finish() {
    State& s = *state_;
    process_batch();
    for (std::size_t l = 0; l < s.lanes.size(); ++l) {
        if (s.same_as[l] < 0) continue;
        s.lanes[l].run = s.lanes[s.same_as[l]].run;
        s.lanes[l].first_char = s.lanes[s.same_as[l]].first_char;
    }
    // Pending runs, records in reverse order of their first character.
    std::vector<std::size_t> order;
    for (std::size_t l = 0; l < s.lanes.size(); ++l)
        if (s.lanes[l].run.in_use) order.push_back(l);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return s.lanes[a].first_char != s.lanes[b].first_char
                   ? s.lanes[a].first_char < s.lanes[b].first_char
                   : a < b;
    });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        FastLane& lane = s.lanes[*it];
        if (s.blocks) end_block_run(lane.run, lane.record, *s.blocks);
        clear_run(lane.run);
    }
}

}  // namespace velmorat
