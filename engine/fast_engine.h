// The default engine: each record steps over a whole batch of input at a
// time (records spread over all cores), through dense transition rows or a
// byte map derived from its trie; the runs it finishes are then merged into
// exactly the order in which the plain engine hands them out: by the position
// of the byte that ended them, then by slot order.
#pragma once

#include <memory>
#include <vector>

#include "engine/run_collector.h"
#include "engine/scan_engine.h"

namespace velmorat {

class FastEngine final : public ScanEngine {
  public:
    // threads: 0 for one per core. min_length: 1 to RUN_CAPACITY.
    FastEngine(const std::vector<int>& records, OutputMode mode, RunSink& sink,
               unsigned threads = 0, std::uint32_t min_length = MIN_RUN);
    ~FastEngine() override;
    void scan(const std::uint8_t* bytes, std::size_t count, std::uint64_t position) override;
    void finish() override;

    struct Lane;

  private:
    void process_batch();
    void merge_blocks();
    void replay_file_actions();

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velmorat
