#include "engine/range_parallel_engine.h"

#include <algorithm>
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

bool all_same(const std::vector<LaneState>& a, const std::vector<LaneState>& b) {
    for (std::size_t l = 0; l < a.size(); ++l)
        if (!same_walk_and_run(a[l], b[l])) return false;
    return true;
}

}  // namespace

struct RangeParallelEngine::State {
    BlockSink* blocks;  // one of the two
    FileRunSink* files;
    RangeSizes sizes;
    bool in_background;  // rounds are scanned while the next one is read
    std::unique_ptr<WorkerPool> pool;
    std::vector<std::unique_ptr<FastEngine>> engines;  // one per range of a round
    std::vector<std::unique_ptr<CollectedBlocks>> block_parts;
    std::vector<std::unique_ptr<CollectedFileRuns>> file_parts;
    std::vector<std::vector<LaneState>> start_states, end_states;
    std::vector<LaneState> fresh;
    std::vector<LaneState> truth;  // where the scan stands after the rounds scanned so far
    std::vector<std::size_t> lane_of_record;
    std::vector<bool> file_created;  // by record
    RoundInput filling, scanning;
    std::size_t scanned_ranges = 0;  // of `scanning`, waiting to go out
    std::thread round;
    std::size_t rescans = 0;

    std::size_t round_size() const { return engines.size() * sizes.range; }

    void scan_round();
    void scan_range(std::size_t j, std::uint64_t from, std::uint64_t to);
    void write_round();
    void write_file_part(const CollectedFileRuns& part);
    void start_round();
    void wait_for_round() {
        if (round.joinable()) round.join();
    }
};

void RangeParallelEngine::State::scan_range(std::size_t j, std::uint64_t from, std::uint64_t to) {
    FastEngine& e = *engines[j];
    const RoundInput& in = scanning;
    e.scan(in.bytes.data() + (from - in.base), static_cast<std::size_t>(to - from), from);
    e.flush_input();
    end_states[j] = e.lane_states();
}

void RangeParallelEngine::State::scan_round() {
    const RoundInput& in = scanning;
    const std::size_t n = (in.own() + sizes.range - 1) / sizes.range;
    const auto range_start = [&](std::size_t j) { return in.start + j * sizes.range; };
    const auto range_end = [&](std::size_t j) {
        return std::min<std::uint64_t>(range_start(j) + sizes.range, in.end());
    };
    pool->run(n, [&](std::size_t j) {
        FastEngine& e = *engines[j];
        if (blocks)
            block_parts[j]->clear();
        else
            file_parts[j]->clear();
        const std::uint64_t s = range_start(j);
        if (j == 0) {
            // The first range starts where the last round ended.
            e.set_lane_states(truth);
        } else {
            e.set_lane_states(fresh);
            const std::uint64_t from = s - std::min<std::uint64_t>(s - in.base, sizes.warm_up);
            e.set_silent(true);
            e.scan(in.bytes.data() + (from - in.base), static_cast<std::size_t>(s - from), from);
            e.flush_input();
            e.set_silent(false);
            start_states[j] = e.lane_states();
            e.forget_first_chars();
        }
        scan_range(j, s, range_end(j));
    });
    for (std::size_t j = 0; j < n; ++j) {
        if (j == 0) {
            truth = end_states[0];
        } else if (all_same(start_states[j], truth)) {
            for (std::size_t l = 0; l < truth.size(); ++l)
                truth[l] = carried_over(truth[l], end_states[j][l]);
        } else {
            ++rescans;
            if (blocks)
                block_parts[j]->clear();
            else
                file_parts[j]->clear();
            engines[j]->set_lane_states(truth);
            scan_range(j, range_start(j), range_end(j));
            truth = end_states[j];
        }
    }
    scanned_ranges = n;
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

void RangeParallelEngine::State::write_round() {
    for (std::size_t j = 0; j < scanned_ranges; ++j) {
        if (blocks) {
            const std::string& b = block_parts[j]->bytes();
            if (!b.empty()) blocks->write_formatted(b.data(), b.size());
        } else {
            write_file_part(*file_parts[j]);
        }
    }
    scanned_ranges = 0;
}

// The round just read is scanned; the next one begins with the bytes its
// first ranges warm up on.
void RangeParallelEngine::State::start_round() {
    wait_for_round();
    write_round();
    std::swap(filling, scanning);
    const std::size_t keep =
        static_cast<std::size_t>(std::min<std::uint64_t>(sizes.warm_up, scanning.bytes.size()));
    filling.bytes.assign(scanning.bytes.end() - static_cast<std::ptrdiff_t>(keep),
                         scanning.bytes.end());
    filling.base = scanning.end() - keep;
    filling.start = scanning.end();
    if (in_background)
        round = std::thread([this] { scan_round(); });
    else
        scan_round();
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
    if (s.sizes.range == 0) s.sizes.range = 1;
    threads = std::max(1u, threads);
    // With more than one thread the reading thread reads on while a round
    // of ranges is scanned by the others.
    s.in_background = threads > 1;
    const unsigned scanning_threads = threads > 1 ? threads - 1 : 1;
    s.pool = std::make_unique<WorkerPool>(scanning_threads - 1);
    for (unsigned j = 0; j < scanning_threads; ++j) {
        if (blocks) {
            s.block_parts.push_back(std::make_unique<CollectedBlocks>(*blocks));
            s.engines.push_back(
                std::make_unique<FastEngine>(records, *s.block_parts.back(), 1, min_length));
        } else {
            s.file_parts.push_back(std::make_unique<CollectedFileRuns>());
            s.engines.push_back(
                std::make_unique<FastEngine>(records, *s.file_parts.back(), 1, min_length));
        }
    }
    s.start_states.resize(scanning_threads);
    s.end_states.resize(scanning_threads);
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
    const bool last_round = s.filling.own() > 0;
    const bool background = s.in_background;
    s.in_background = false;
    if (last_round) s.start_round();
    s.wait_for_round();
    s.write_round();
    s.in_background = background;
    // Pending runs go out as the sequential scan ends them.
    if (s.blocks) {
        FastEngine& e = *s.engines[0];
        s.block_parts[0]->clear();
        e.set_lane_states(s.truth);
        e.finish();
        const std::string& b = s.block_parts[0]->bytes();
        if (!b.empty()) s.blocks->write_formatted(b.data(), b.size());
    }
    s.truth = s.fresh;
}

std::size_t RangeParallelEngine::rescanned() const { return state_->rescans; }

}  // namespace velmorat
