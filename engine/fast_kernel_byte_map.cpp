#include "engine/fast_kernels.h"

namespace velmorat {

template <bool FILES>
void step_byte_map(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
    const std::uint16_t* map = lane.table.map;
    std::size_t i = 0;
    while (i < n) {
        while (i < n && map[b[i]] == 0) ++i;
        if (i == n) break;
        lane.emit<FILES>(pos0 + i, 1, static_cast<char16_t>(map[b[i]]));
        ++i;
        // the adjacent characters after it
        if constexpr (FILES) {
            for (; i < n && map[b[i]] != 0; ++i)
                lane.emit<FILES>(pos0 + i, 1, static_cast<char16_t>(map[b[i]]));
        } else {
            i = lane.append_one_byte_chars(b, n, i, pos0, [map](std::uint8_t c) { return map[c]; });
        }
    }
}

template void step_byte_map<false>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);
template void step_byte_map<true>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);

}  // namespace velmorat
