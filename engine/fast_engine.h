// The default engine. Input is gathered into batches; each selected record
// is a lane (fast_lane.h) that steps over the whole batch through the kernel
// that fits its table (fast_kernels.h), the lanes spread over all cores.
// What the lanes finished then goes out exactly as the plain engine hands it
// out: blocks by the ordered merge (block_merge.h), file actions replayed
// lane by lane with the files created in the plain engine's order.
#pragma once

#include <memory>
#include <vector>

#include "engine/block_sink.h"
#include "engine/file_run_sink.h"
#include "engine/lane_state.h"
#include "engine/run_rules.h"
#include "engine/scan_engine.h"

namespace velmorat {

class FastEngine final : public ScanEngine {
  public:
    // threads: 0 for one per core. min_length: 1 to RUN_CAPACITY.
    FastEngine(const std::vector<int>& records, BlockSink& sink, unsigned threads = 0,
               std::uint32_t min_length = MIN_RUN);
    FastEngine(const std::vector<int>& records, FileRunSink& sink, unsigned threads = 0,
               std::uint32_t min_length = MIN_RUN);
    ~FastEngine() override;
    void scan(const std::uint8_t* bytes, std::size_t count, std::uint64_t position) override;
    void finish() override;

    // For a scan of part of the input. Steps what is gathered so far, so that
    // the states below stand at the next byte to scan.
    void flush_input();
    // While silent, the lanes step and nothing goes out: the reading before
    // a part's start that establishes its states.
    void set_silent(bool silent);
    // One state per lane, in slot order.
    std::vector<LaneState> lane_states() const;
    void set_lane_states(const std::vector<LaneState>& states);
    // From here on, first characters count as the lanes' first ones.
    void forget_first_chars();

  private:
    FastEngine(const std::vector<int>& records, BlockSink* blocks, FileRunSink* files,
               unsigned threads, std::uint32_t min_length);
    void process_batch();
    void replay_file_actions();

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velmorat
