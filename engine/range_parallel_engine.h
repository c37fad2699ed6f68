// One selection spread over all cores by byte ranges: for few encodings the
// lanes alone cannot keep the cores busy. The input is cut into consecutive
// ranges; each is scanned on a core of its own, its lanes' states first
// established by reading (silently) some bytes before its start. In input
// order each range's start states are then checked against the states the
// range before it ended with: where they agree its output is exactly the
// sequential scan's; where not, the range is scanned again from the states
// it should have started with. The output waiting for the ranges before it
// is bounded: a range that, with the ranges before it, made the round's
// share of it stops, and the rest of its round is scanned again, in ranges
// sized to the output it makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/block_sink.h"
#include "engine/file_run_sink.h"
#include "engine/run_rules.h"
#include "engine/scan_engine.h"

namespace velmorat {

struct RangeSizes {
    std::size_t range = 1 << 19;    // bytes per range, the most
    std::size_t warm_up = 1 << 14;  // read before a range's start
    // Ranges shrink (to 16 KiB) where the output is dense, so that the
    // output held per range stays small; the warm-up stays, since text runs
    // long where the output is dense.
    bool adapts = false;
    // The output held back at most, over all ranges of the two rounds in
    // flight, about. A range where its round's output up to it passes half
    // of that stops there; the rest of its round is scanned again in
    // ranges, smaller ones.
    std::size_t held = 48 << 20;
};

class RangeParallelEngine final : public ScanEngine {
  public:
    // threads: at least 1, the reading thread included.
    RangeParallelEngine(const std::vector<int>& records, BlockSink& sink, unsigned threads,
                        std::uint32_t min_length = MIN_RUN, RangeSizes sizes = {});
    RangeParallelEngine(const std::vector<int>& records, FileRunSink& sink, unsigned threads,
                        std::uint32_t min_length = MIN_RUN, RangeSizes sizes = {});
    ~RangeParallelEngine() override;
    void scan(const std::uint8_t* bytes, std::size_t count, std::uint64_t position) override;
    void finish() override;

    // Ranges scanned again so far because their start states were wrong.
    std::size_t rescanned() const;
    // Rounds so far whose ranges stopped, having made their share of the
    // output held back.
    std::size_t stopped() const;

    struct State;

  private:
    void init(const std::vector<int>& records, BlockSink* blocks, FileRunSink* files,
              unsigned threads, std::uint32_t min_length, RangeSizes sizes);

    std::unique_ptr<State> state_;
};

}  // namespace velmorat
