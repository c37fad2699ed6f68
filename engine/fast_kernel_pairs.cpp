#include "engine/fast_kernels.h"

namespace velmorat {

template <bool FILES>
void step_pairs(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
    const std::uint32_t* root = lane.table.pair_root;
    std::uint32_t lead = lane.row;  // 0 at the root, else lead number
    for (std::size_t i = 0; i < n; ++i) {
        if (lead == 0) {
            const std::uint32_t t = root[b[i]];
            if (!is_emit_transition(t)) {
                lead = t;
                continue;
            }
            lane.emit<FILES>(pos0 + i, 1, emitted_char(t));
            if constexpr (!FILES) {
                // one-byte characters that follow continue the run
                // (the marks are the bytes that are characters at the root)
                const std::size_t end = next_unmarked(lane.marks, i + 1, n);
                i = lane.append_one_byte_chars(b, n, i + 1, end, pos0, [root](std::uint8_t c) {
                    return emitted_char(root[c]);
                }) - 1;
            }
        } else {
            lead = lane.after_lead<FILES>(lead, b[i], pos0 + i);
        }
    }
    lane.row = lead;
}

template void step_pairs<false>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);
template void step_pairs<true>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);

}  // namespace velmorat
