#include "engine/fast_lane.h"

#include "engine/fast_kernels.h"

namespace velmorat {

template <bool FILES>
void FastLane::step(const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
    blocks.clear();
    actions.clear();
    action_chars.clear();
    if (table.kind == FAST_BYTE_MAP)
        step_byte_map<FILES>(*this, b, n, pos0);
    else if (table.kind == FAST_ROWS)
        step_rows<FILES>(*this, b, n, pos0);
    else if (table.pair_skip == SKIP_TO_LEAD)
        step_pairs_to_lead<FILES>(*this, b, n, pos0);
    else if (table.pair_skip == SKIP_TO_STOP)
        step_pairs_to_stop<FILES>(*this, b, n, pos0);
    else
        step_pairs<FILES>(*this, b, n, pos0);
}

template void FastLane::step<false>(const std::uint8_t*, std::size_t, std::uint64_t);
template void FastLane::step<true>(const std::uint8_t*, std::size_t, std::uint64_t);

}  // namespace velmorat
