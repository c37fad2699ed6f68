// The kernels that step a lane over a batch, one for each form of fast
// table; FastLane::step picks the lane's. Each takes the batch b[0..n),
// whose first byte is at stream position pos0, and leaves the walk where the
// batch ends. FILES: in file mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/fast_lane.h"

namespace velmorat {

// A byte map: every character is one byte.
template <bool FILES>
void step_byte_map(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0);

// A byte map that reads printable ASCII as itself, in standard-output mode,
// with the batch's ASCII marked in lane.ascii_marks.
void step_ascii_page(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0);

// A pair table that skips nothing.
template <bool FILES>
void step_pairs(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0);

// A pair table that skips, at the root, to the next lead byte.
template <bool FILES>
void step_pairs_to_lead(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0);

// A pair table that skips to the next byte that can complete a character.
template <bool FILES>
void step_pairs_to_stop(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0);

// Dense rows, with the trie behind them for the deep states.
template <bool FILES>
void step_rows(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0);

}  // namespace velmorat
