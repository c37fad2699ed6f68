#include "engine/fast_kernels.h"

namespace velmorat {

// Few bytes that complete a character and no one-byte entries: up to the
// next such byte nothing is emitted. A byte of such a stretch completes
// nothing, so it is taken at the root whatever came before it: the walk at
// the stretch's end stands after its last byte if that is a lead byte, else
// at the root.
template <bool FILES>
void step_pairs_to_stop(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
    const std::uint32_t* root = lane.table.pair_root;
    std::uint32_t lead = lane.row;
    std::size_t i = 0;
    while (i < n) {
        const std::size_t from = i;
        i = next_marked(lane.marks, i, n);     // the bytes that can complete one
        if (i != from) lead = root[b[i - 1]];  // a lead byte, or nothing
        if (i == n) break;
        lead = lead == 0 ? root[b[i]] : lane.after_lead<FILES>(lead, b[i], pos0 + i);
        ++i;
    }
    lane.row = lead;
}

template void step_pairs_to_stop<false>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);
template void step_pairs_to_stop<true>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);

}  // namespace velmorat
