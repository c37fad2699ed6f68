#include "engine/fast_kernels.h"

namespace velmorat {

// Few bytes that complete a character and no one-byte entries: up to the
// next such byte nothing is emitted. After a byte that is no lead, or any
// byte that follows a lead, the walk is at the root, and each lead byte after
// that flips it; so the walk at the stretch's end follows from the count of
// lead bytes that end it.
template <bool FILES>
void step_pairs_to_stop(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
    const std::uint32_t* root = lane.table.pair_root;
    const std::uint8_t* flags = lane.table.pair_flags;
    std::uint32_t lead = lane.row;
    std::size_t i = 0;
    while (i < n) {
        const std::size_t from = i;
        std::size_t last_other = SIZE_MAX;  // last byte of the stretch that is no lead
        for (; i < n; ++i) {
            const std::uint8_t f = flags[b[i]];
            if (f & PAIR_STOP) break;
            last_other = (f & PAIR_LEAD) ? last_other : i;
        }
        if (i != from) {
            const std::size_t leads = last_other != SIZE_MAX ? i - last_other - 1
                                      : lead == 0            ? i - from
                                                             : i - from - 1;
            lead = leads % 2 ? root[b[i - 1]] : 0;
        }
        if (i == n) break;
        if (lead == 0) {
            lead = root[b[i]];  // a lead byte, or nothing
        } else {
            lane.after_lead<FILES>(lead, b[i], pos0 + i);
            lead = 0;
        }
        ++i;
    }
    lane.row = lead;
}

template void step_pairs_to_stop<false>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);
template void step_pairs_to_stop<true>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);

}  // namespace velmorat
