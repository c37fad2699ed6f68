#include "engine/range_parallel_engine.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "engine/collected_output.h"
#include "engine/fast_engine.h"
#include "engine/lane_state.h"
#include "engine/worker_pool.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

// Input of one round of ranges: its own bytes from `start` on, after the
// bytes before them that the first ranges warm up on.
struct RoundInput {
    std::vector<std::uint8_t> bytes;
    std::uint64_t base = 0;   // position of bytes[0]
    std::uint64_t start = 0;  // of the round's first own byte
    std::uint64_t end() const { return base + bytes.size(); }
    std::size_t own() const { return static_cast<std::size_t>(end() - start); }
};

// Where ranges adapt they are never smaller.
constexpr std::size_t SMALLEST_RANGE = 1 << 14;
// A range's scan pauses this often to see whether it made too much output.
constexpr std::uint64_t STEP = 1 << 13;
// Checkpoints of a range that may have started wrongly, at least this far
// apart.
constexpr std::uint64_t CHECKPOINT_SPACING = 1 << 12;

// An engine's sink: the part of the range it scans now.
class PartBlocks final : public BlockSink {
  public:
    explicit PartBlocks(const BlockSink& format) : format_(format) {}
    void format_block(std::string& out, const RunText& run) const override {
        format_.format_block(out, run);
    }
    const BlockHeads* plain_heads() const override { return format_.plain_heads(); }
    void write_formatted(const char* bytes, std::size_t size) override {
        to->write_formatted(bytes, size);
    }
    CollectedBlocks* to = nullptr;

  private:
    const BlockSink& format_;
};

class PartFiles final : public FileRunSink {
  public:
    void open_run(const RunText& run) override { to->open_run(run); }
    void extend_run(int record, const char16_t* chars, std::size_t count,
                    std::uint64_t last_byte) override {
        to->extend_run(record, chars, count, last_byte);
    }
    CollectedFileRuns* to = nullptr;
};

bool all_same(const std::vector<LaneState>& a, const std::vector<LaneState>& b) {
    for (std::size_t l = 0; l < a.size(); ++l)
        if (!same_walk_and_run(a[l], b[l])) return false;
    return true;
}

}  // namespace

// What one round's ranges make, one part of the output per range. Two of
// them take turns: while one round is scanned, the output of the round
// before goes out.
// Where a range's scan stood at a byte inside it, and how much of its part
// of the output was made by then.
struct RangeCheckpoint {
    std::uint64_t position;
    std::size_t made;  // bytes of blocks, or file-mode runs
    std::vector<LaneState> states;
};

struct RangeSet {
    std::vector<std::vector<RangeCheckpoint>> checkpoints;  // per range
    // Per range, the output it holds now, as its scan goes: a range stops
    // where it and the ranges before it hold the round's share of the
    // output, so that a dense range takes what sparse ones before it leave.
    std::unique_ptr<std::atomic<std::size_t>[]> holding;
    std::vector<std::unique_ptr<CollectedBlocks>> block_parts;
    std::vector<std::unique_ptr<CollectedFileRuns>> file_parts;
    std::vector<std::vector<LaneState>> start_states, end_states;
    std::size_t ranges = 0;    // scanned, their output waiting to go out
    std::uint64_t own = 0;     // input bytes of those ranges
    std::uint64_t output = 0;  // bytes of their output
    // Where the scan by ranges stopped, a range having made too much output:
    // the round's bytes from here on are still to be scanned.
    std::uint64_t stop = 0;
    std::uint64_t round_end = 0;
    // The ranges scanned: the first one's start, their size and count; and
    // whether the join has still to check them.
    std::uint64_t first = 0;
    std::size_t per_range = 0;
    std::size_t count = 0;
    bool to_join = false;
    std::uint64_t range_start(std::size_t j) const { return first + j * per_range; }
    std::uint64_t range_end(std::size_t j) const {
        return std::min<std::uint64_t>(range_start(j) + per_range, std::min(stop, round_end));
    }
};

struct RangeParallelEngine::State {
    BlockSink* blocks;  // one of the two
    FileRunSink* files;
    RangeSizes sizes;
    bool adapts = false;    // ranges shrink where the output is dense
    std::size_t range = 0;  // bytes per range, now
    bool in_background;     // rounds are scanned while the next one is read
    std::unique_ptr<WorkerPool> pool;
    RangeSet sets[2];
    // One engine per range of a round, writing to that range's part of the
    // set in use.
    std::vector<std::unique_ptr<FastEngine>> engines;
    std::vector<std::unique_ptr<PartBlocks>> to_blocks;
    std::vector<std::unique_ptr<PartFiles>> to_files;
    // The join scans a range again on an engine of its own, while the
    // ranges of the next round are scanned; what it makes up to where it
    // meets the range's first scan.
    std::unique_ptr<FastEngine> again;
    std::unique_ptr<PartBlocks> again_to_blocks;
    std::unique_ptr<PartFiles> again_to_files;
    std::unique_ptr<CollectedBlocks> again_blocks;
    std::unique_ptr<CollectedFileRuns> again_files;
    // The output one round's ranges may hold, what that is per range, and
    // the first position where a range of the round being scanned stopped.
    std::size_t held_per_round = 0;
    std::size_t held_per_range = 0;
    std::atomic<std::uint64_t> stop{0};
    std::size_t current = 0;  // the set of the round scanned last
    std::vector<LaneState> fresh;
    std::vector<LaneState> truth;  // where the scan stands after the rounds scanned so far
    std::vector<std::size_t> lane_of_record;
    std::vector<bool> file_created;  // by record
    // The round being read, the one whose ranges are scanned, and the one
    // before it, until its join is done.
    RoundInput filling, scanning, joining;
    std::thread round;
    std::size_t rescans = 0;
    std::size_t stops = 0;

    std::size_t ranges_per_round() const { return engines.size(); }
    std::size_t round_size() const { return ranges_per_round() * range; }
    std::size_t warm_up() const { return sizes.warm_up; }

    void scan_round(RangeSet& set, const RoundInput& in, bool whole);
    void scan_range(RangeSet& set, const RoundInput& in, std::size_t j, std::uint64_t from,
                    std::uint64_t to);
    void join_round(RangeSet& set, const RoundInput& in);
    void scan_again(RangeSet& set, const RoundInput& in, std::size_t j, std::uint64_t from,
                    std::uint64_t to);
    std::size_t made(const RangeSet& set, std::size_t j) const {
        return blocks ? set.block_parts[j]->bytes().size() : set.file_parts[j]->size();
    }
    std::size_t held(const RangeSet& set, std::size_t j) const {
        return blocks ? set.block_parts[j]->bytes().size() : set.file_parts[j]->held_bytes();
    }
    std::size_t held_up_to(const RangeSet& set, std::size_t j) const {
        std::size_t sum = 0;
        for (std::size_t k = 0; k <= j; ++k) sum += set.holding[k].load(std::memory_order_relaxed);
        return sum;
    }
    void stop_at(std::uint64_t position) {
        std::uint64_t now = stop.load();
        while (position < now && !stop.compare_exchange_weak(now, position)) {
        }
    }
    void write_round(RangeSet& set);
    void scan_rest(RangeSet& set, RoundInput& in);
    void write_file_part(const CollectedFileRuns& part);
    void adapt_range(const RangeSet& last);
    void start_round();
    void finish_round(RangeSet& set, RoundInput& in);
    void wait_for_round() {
        if (round.joinable()) round.join();
    }
};

// A range is scanned in steps. After each it stops if it and the ranges
// before it made more than the round's share of the output, or if a range
// before it stopped (what it made will not go out). As any range may have
// started wrongly, it notes where it stands after some of its steps, so
// that a scan again from the right states can stop as soon as it stands
// where this one did.
void RangeParallelEngine::State::scan_range(RangeSet& set, const RoundInput& in, std::size_t j,
                                            std::uint64_t from, std::uint64_t to) {
    FastEngine& e = *engines[j];
    const std::uint64_t spacing = std::max<std::uint64_t>(CHECKPOINT_SPACING, (to - from) / 16);
    std::vector<RangeCheckpoint>& checkpoints = set.checkpoints[j];
    checkpoints.clear();
    const std::uint64_t start = from;
    std::uint64_t next_checkpoint = from + spacing;
    for (std::uint64_t at = from; at < to;) {
        if (start >= stop.load()) return;
        const std::uint64_t next = std::min({to, at + STEP, next_checkpoint});
        e.scan(in.bytes.data() + (at - in.base), static_cast<std::size_t>(next - at), at);
        e.flush_input();
        at = next;
        if (at == to) break;
        if (at == next_checkpoint) {
            checkpoints.push_back({at, made(set, j), e.lane_states()});
            next_checkpoint += spacing;
        }
        set.holding[j].store(held(set, j), std::memory_order_relaxed);
        if (held_up_to(set, j) > held_per_round) {
            stop_at(at);
            break;
        }
    }
    set.end_states[j] = e.lane_states();
}

void RangeParallelEngine::State::scan_again(RangeSet& set, const RoundInput& in, std::size_t j,
                                            std::uint64_t from, std::uint64_t to) {
    FastEngine& e = *again;
    if (blocks)
        again_blocks->clear();
    else
        again_files->clear();
    e.set_lane_states(truth);
    std::uint64_t at = from;
    for (const RangeCheckpoint& c : set.checkpoints[j]) {
        e.scan(in.bytes.data() + (at - in.base), static_cast<std::size_t>(c.position - at), at);
        e.flush_input();
        at = c.position;
        std::vector<LaneState> now = e.lane_states();
        bool met = true;
        // A lane whose first character the first scan counted before here may
        // have read it wrongly, unless the lane has had one anyway.
        for (std::size_t l = 0; l < now.size() && met; ++l)
            met = same_walk_and_run(now[l], c.states[l]) &&
                  (now[l].run.in_use || !c.states[l].run.in_use);
        if (!met) continue;
        if (blocks)
            set.block_parts[j]->replace_start(c.made, *again_blocks);
        else
            set.file_parts[j]->replace_start(c.made, *again_files);
        for (std::size_t l = 0; l < now.size(); ++l)
            truth[l] = carried_over(now[l], set.end_states[j][l]);
        return;
    }
    e.scan(in.bytes.data() + (at - in.base), static_cast<std::size_t>(to - at), at);
    e.flush_input();
    if (blocks) {
        set.block_parts[j]->replace_start(set.block_parts[j]->bytes().size(), *again_blocks);
    } else {
        set.file_parts[j]->replace_start(set.file_parts[j]->size(), *again_files);
    }
    truth = e.lane_states();
}

// whole: the round's bytes in as many ranges as there are engines, else (the
// rest of a round that stopped) in ranges of the size now, as many as fit.
// Every range starts from its own warm-up, so that a round's ranges are
// scanned while the join checks the round before.
void RangeParallelEngine::State::scan_round(RangeSet& set, const RoundInput& in, bool whole) {
    const std::size_t per_range =
        whole ? std::max(range, (in.own() + ranges_per_round() - 1) / ranges_per_round()) : range;
    const std::size_t n = std::min(ranges_per_round(), (in.own() + per_range - 1) / per_range);
    const std::size_t before = warm_up();
    set.first = in.start;
    set.per_range = per_range;
    set.round_end = in.end();
    set.stop = in.end();
    for (std::size_t j = 0; j < n; ++j) {
        if (blocks)
            to_blocks[j]->to = set.block_parts[j].get();
        else
            to_files[j]->to = set.file_parts[j].get();
        set.holding[j].store(0, std::memory_order_relaxed);
    }
    stop = std::min<std::uint64_t>(in.end(), in.start + n * per_range);
    pool->run(n, [&](std::size_t j) {
        FastEngine& e = *engines[j];
        if (blocks)
            set.block_parts[j]->clear();
        else
            set.file_parts[j]->clear();
        const std::uint64_t s = set.range_start(j);
        // A fixed reach: where a run began before it, scanning that range
        // again costs less than reading far back for every range where text
        // is long (continued blocks tell nothing of where it began).
        e.set_lane_states(fresh);
        const std::uint64_t from = s - std::min<std::uint64_t>(s - in.base, before);
        e.set_silent(true);
        e.scan(in.bytes.data() + (from - in.base), static_cast<std::size_t>(s - from), from);
        e.flush_input();
        e.set_silent(false);
        set.start_states[j] = e.lane_states();
        e.forget_first_chars();
        scan_range(set, in, j, s, std::min<std::uint64_t>(s + per_range, in.end()));
    });
    // The ranges up to the one that stopped first, that one up to its stop.
    set.stop = stop.load();
    set.count =
        std::min(n, static_cast<std::size_t>((set.stop - in.start + per_range - 1) / per_range));
    set.own = set.stop - in.start;
    set.output = 0;
    for (std::size_t j = 0; j < set.count; ++j) set.output += held(set, j);
    set.to_join = true;
}

// In input order each range's start is checked against where the scan
// before it ended; a wrong one is scanned again from there.
void RangeParallelEngine::State::join_round(RangeSet& set, const RoundInput& in) {
    if (!set.to_join) return;
    set.to_join = false;
    for (std::size_t j = 0; j < set.count; ++j) {
        if (all_same(set.start_states[j], truth)) {
            for (std::size_t l = 0; l < truth.size(); ++l)
                truth[l] = carried_over(truth[l], set.end_states[j][l]);
        } else {
            ++rescans;
            scan_again(set, in, j, set.range_start(j), set.range_end(j));
        }
    }
    set.ranges = set.count;
}

// Where a round's ranges stopped, its output so far goes out and the rest of
// it is scanned in ranges again, smaller ones where the output was dense,
// until it is all scanned.
void RangeParallelEngine::State::scan_rest(RangeSet& set, RoundInput& in) {
    while (set.stop < set.round_end) {
        ++stops;
        write_round(set);
        in.start = set.stop;
        adapt_range(set);
        scan_round(set, in, false);
        join_round(set, in);
    }
}

// The files are created in the order of the first characters that reach
// them, on one byte in slot order: a part's first runs of files not yet
// created go first, in that order; the rest keep theirs (files do not
// depend on each other).
void RangeParallelEngine::State::write_file_part(const CollectedFileRuns& part) {
    struct First {
        std::uint64_t position;
        std::size_t lane;
        std::size_t call;
    };
    std::vector<First> firsts;
    std::vector<bool> seen(file_created.size(), false);
    std::size_t k = 0;
    part.for_each([&](bool, int record, std::uint64_t last_byte) {
        const auto r = static_cast<std::size_t>(record);
        if (!file_created[r] && !seen[r]) {
            seen[r] = true;
            firsts.push_back({last_byte, lane_of_record[r], k});
        }
        ++k;
    });
    std::sort(firsts.begin(), firsts.end(), [](const First& a, const First& b) {
        return a.position != b.position ? a.position < b.position : a.lane < b.lane;
    });
    std::vector<bool> early(k, false);
    for (const First& f : firsts) {
        part.replay_one(f.call, *files);
        early[f.call] = true;
    }
    for (std::size_t c = 0; c < k; ++c)
        if (!early[c]) part.replay_one(c, *files);
    for (std::size_t r = 0; r < seen.size(); ++r)
        if (seen[r]) file_created[r] = true;
}

void RangeParallelEngine::State::write_round(RangeSet& set) {
    for (std::size_t j = 0; j < set.ranges; ++j) {
        if (blocks) {
            const std::string& b = set.block_parts[j]->bytes();
            if (!b.empty()) blocks->write_formatted(b.data(), b.size());
        } else {
            write_file_part(*set.file_parts[j]);
        }
    }
    set.ranges = 0;
}

// Where every input byte makes tens of output bytes (a selection that reads
// most bytes as text), smaller ranges keep the output held per range to
// about a mebibyte.
void RangeParallelEngine::State::adapt_range(const RangeSet& last) {
    if (!adapts || last.own == 0) return;
    // Half the share, for denser stretches than the last round's.
    const std::uint64_t fits =
        last.output == 0 ? sizes.range : held_per_range / 2 * last.own / last.output;
    range = static_cast<std::size_t>(std::clamp<std::uint64_t>(fits, SMALLEST_RANGE, sizes.range));
}

// The round just read is scanned, in the background where there are
// threads for it; meanwhile the round before is joined, the rest of it
// scanned where it stopped, and its output goes out.
void RangeParallelEngine::State::start_round() {
    wait_for_round();
    RangeSet& before = sets[current];
    adapt_range(before);
    std::swap(joining, scanning);
    std::swap(scanning, filling);
    // The next round begins with the bytes its first ranges warm up on.
    const std::size_t keep =
        static_cast<std::size_t>(std::min<std::uint64_t>(warm_up(), scanning.bytes.size()));
    filling.bytes.reserve(round_size() + warm_up());
    filling.bytes.assign(scanning.bytes.end() - static_cast<std::ptrdiff_t>(keep),
                         scanning.bytes.end());
    filling.base = scanning.end() - keep;
    filling.start = scanning.end();
    current ^= 1;
    RangeSet& now = sets[current];
    if (in_background)
        round = std::thread([this, &now] { scan_round(now, scanning, true); });
    else
        scan_round(now, scanning, true);
    finish_round(before, joining);
    // Its bytes are read no more: while the next round is read, only two
    // rounds' bytes are held.
    joining.bytes = std::vector<std::uint8_t>();
}

void RangeParallelEngine::State::finish_round(RangeSet& set, RoundInput& in) {
    join_round(set, in);
    if (set.stop < set.round_end) {
        // The rest of the round needs the threads.
        wait_for_round();
        scan_rest(set, in);
    }
    write_round(set);
}

RangeParallelEngine::RangeParallelEngine(const std::vector<int>& records, BlockSink& sink,
                                         unsigned threads, std::uint32_t min_length,
                                         RangeSizes sizes)
    : state_(std::make_unique<State>()) {
    init(records, &sink, nullptr, threads, min_length, sizes);
}

RangeParallelEngine::RangeParallelEngine(const std::vector<int>& records, FileRunSink& sink,
                                         unsigned threads, std::uint32_t min_length,
                                         RangeSizes sizes)
    : state_(std::make_unique<State>()) {
    init(records, nullptr, &sink, threads, min_length, sizes);
}

void RangeParallelEngine::init(const std::vector<int>& records, BlockSink* blocks,
                               FileRunSink* files, unsigned threads, std::uint32_t min_length,
                               RangeSizes sizes) {
    State& s = *state_;
    s.blocks = blocks;
    s.files = files;
    s.sizes = sizes;
    s.adapts = sizes.adapts;
    if (s.sizes.range == 0) s.sizes.range = 1;
    threads = std::max(1u, threads);
    // With more than one thread the reading thread reads on while a round
    // of ranges is scanned by the others.
    s.in_background = threads > 1;
    const unsigned scanning_threads = threads > 1 ? threads - 1 : 1;
    s.pool = std::make_unique<WorkerPool>(scanning_threads - 1);
    for (RangeSet& set : s.sets) {
        for (unsigned j = 0; j < scanning_threads; ++j) {
            if (blocks)
                set.block_parts.push_back(std::make_unique<CollectedBlocks>(*blocks));
            else
                set.file_parts.push_back(std::make_unique<CollectedFileRuns>());
        }
        set.start_states.resize(scanning_threads);
        set.end_states.resize(scanning_threads);
        set.checkpoints.resize(scanning_threads);
        set.holding = std::make_unique<std::atomic<std::size_t>[]>(scanning_threads);
    }
    if (blocks) {
        s.again_blocks = std::make_unique<CollectedBlocks>(*blocks);
        s.again_to_blocks = std::make_unique<PartBlocks>(*blocks);
        s.again_to_blocks->to = s.again_blocks.get();
        s.again = std::make_unique<FastEngine>(records, *s.again_to_blocks, 1, min_length);
    } else {
        s.again_files = std::make_unique<CollectedFileRuns>();
        s.again_to_files = std::make_unique<PartFiles>();
        s.again_to_files->to = s.again_files.get();
        s.again = std::make_unique<FastEngine>(records, *s.again_to_files, 1, min_length);
    }
    for (unsigned j = 0; j < scanning_threads; ++j) {
        if (blocks) {
            s.to_blocks.push_back(std::make_unique<PartBlocks>(*blocks));
            s.engines.push_back(
                std::make_unique<FastEngine>(records, *s.to_blocks.back(), 1, min_length));
        } else {
            s.to_files.push_back(std::make_unique<PartFiles>());
            s.engines.push_back(
                std::make_unique<FastEngine>(records, *s.to_files.back(), 1, min_length));
        }
    }
    // Dense output is found out on small ranges first.
    s.range = s.adapts ? std::min<std::size_t>(s.sizes.range, SMALLEST_RANGE) : s.sizes.range;
    s.held_per_round = std::max<std::size_t>(1, s.sizes.held / 2);
    s.held_per_range = std::max<std::size_t>(1, s.held_per_round / s.engines.size());
    if (blocks)
        for (RangeSet& set : s.sets)
            for (auto& part : set.block_parts) part->reserve(s.held_per_range / 2 * 3);
    s.fresh = s.engines[0]->lane_states();
    s.truth = s.fresh;
    s.lane_of_record.assign(static_cast<std::size_t>(RECORD_COUNT), 0);
    for (std::size_t l = 0; l < records.size(); ++l)
        s.lane_of_record[static_cast<std::size_t>(records[l])] = l;
    s.file_created.assign(static_cast<std::size_t>(RECORD_COUNT), false);
    s.filling.bytes.reserve(s.round_size() + s.sizes.warm_up);
    s.scanning.bytes.reserve(s.round_size() + s.sizes.warm_up);
}

RangeParallelEngine::~RangeParallelEngine() { state_->wait_for_round(); }

void RangeParallelEngine::scan(const std::uint8_t* bytes, std::size_t count,
                               std::uint64_t position) {
    State& s = *state_;
    if (s.filling.bytes.empty()) s.filling.base = s.filling.start = position;
    while (count > 0) {
        const std::size_t room = s.round_size() - s.filling.own();
        const std::size_t n = std::min(room, count);
        s.filling.bytes.insert(s.filling.bytes.end(), bytes, bytes + n);
        bytes += n;
        count -= n;
        if (s.filling.own() == s.round_size()) s.start_round();
    }
}

void RangeParallelEngine::finish() {
    State& s = *state_;
    if (s.filling.own() > 0) s.start_round();
    s.wait_for_round();
    RangeSet& last = s.sets[s.current];
    s.finish_round(last, s.scanning);
    // Pending runs go out as the sequential scan ends them.
    if (s.blocks) {
        FastEngine& e = *s.engines[0];
        s.to_blocks[0]->to = last.block_parts[0].get();
        last.block_parts[0]->clear();
        e.set_lane_states(s.truth);
        e.finish();
        const std::string& b = last.block_parts[0]->bytes();
        if (!b.empty()) s.blocks->write_formatted(b.data(), b.size());
    }
    s.truth = s.fresh;
}

std::size_t RangeParallelEngine::rescanned() const { return state_->rescans; }

std::size_t RangeParallelEngine::stopped() const { return state_->stops; }

}  // namespace velmorat
