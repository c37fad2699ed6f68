#include "engine/fast_kernels.h"

namespace velmorat {

// The marks are the bytes that are characters: each marked stretch is one
// run of adjacent characters, converted without a test per byte.
template <bool FILES>
void step_byte_map(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
    const std::uint16_t* map = lane.table.map;
    const std::uint64_t* marks = lane.marks;
    for (std::size_t i = next_marked(marks, 0, n); i < n;) {
        const std::size_t end = next_unmarked(marks, i + 1, n);
        lane.emit<FILES>(pos0 + i, 1, static_cast<char16_t>(map[b[i]]));
        if constexpr (FILES) {
            for (std::size_t k = i + 1; k < end; ++k)
                lane.emit<FILES>(pos0 + k, 1, static_cast<char16_t>(map[b[k]]));
        } else {
            lane.append_one_byte_chars(b, n, i + 1, end, pos0,
                                       [map](std::uint8_t c) { return map[c]; });
        }
        i = next_marked(marks, end + 1, n);
    }
}

template void step_byte_map<false>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);
template void step_byte_map<true>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);

}  // namespace velmorat
