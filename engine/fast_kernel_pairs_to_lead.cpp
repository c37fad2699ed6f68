#include "engine/fast_kernels.h"

namespace velmorat {

// Few lead bytes and no one-byte entries: at the root, every byte up to the
// next lead byte is dropped.
template <bool FILES>
void step_pairs_to_lead(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
    const std::uint32_t* root = lane.table.pair_root;
    std::uint32_t lead = lane.row;
    std::size_t i = 0;
    while (i < n) {
        if (lead == 0) {
            i = next_marked(lane.marks, i, n);  // the lead bytes
            if (i == n) break;
            lead = root[b[i++]];
            continue;
        }
        lead = lane.after_lead<FILES>(lead, b[i], pos0 + i);
        ++i;
    }
    lane.row = lead;
}

template void step_pairs_to_lead<false>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);
template void step_pairs_to_lead<true>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);

}  // namespace velmorat
