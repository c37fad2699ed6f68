/*
 * Walks a lane through rows of 256 transitions, one per shallow state, and through the trie for
 * deeper ones. The row lives in a local until the end, while lane.deep and lane.node change in
 * place, so a character split between batches resumes where it stopped.
 */
#include "engine/fast_kernels.h"
#include "tables/decoder_step.h"

namespace velmorat {

template <bool FILES>
void step_rows(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
    const FastTable& table = lane.table;
    const std::uint32_t* rows = table.rows;
    std::uint32_t r = lane.row;
    for (std::size_t i = 0; i < n; ++i) {
        if (lane.deep) {
            const Decoded d = decoder_step(table.trie, lane.node, b[i]);
            if (d.depth != 0)
                lane.emit<FILES>(pos0 + i, d.depth, static_cast<char16_t>(d.code_point));
            // NO_ROW keeps the walk in the trie; otherwise r, stale while deep, is replaced before
            // rows is read again.
            const std::uint32_t back = table.row_of_node[lane.node];
            if (back != NO_ROW) {
                lane.deep = false;
                r = back;
            }
            continue;
        }
        // Row 2 with byte 0x41 reads entry 2 * 256 + 65 = 577.
        const std::uint32_t t = rows[static_cast<std::size_t>(r) * 256 + b[i]];
        if (is_row_transition(t)) {
            r = t;
        } else if (is_emit_transition(t)) {
            lane.emit<FILES>(pos0 + i, emitted_depth(t), emitted_char(t));
            if constexpr (!FILES) {
                // from the root, one-byte characters that follow continue the run
                // (the marks are the bytes that are characters at the root)
                if (r == 0)
                    i = lane.append_one_byte_chars(
                            b, n, i + 1, next_unmarked(lane.marks, i + 1, n), pos0,
                            [rows](std::uint8_t c) { return emitted_char(rows[c]); }) -
                        1;
            }
            // Reset only here, as the test above needs the row that emitted.
            r = 0;
        } else {
            lane.node = deep_node(t);
            lane.deep = true;
        }
    }
    lane.row = r;
}

template void step_rows<false>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);
template void step_rows<true>(FastLane&, const std::uint8_t*, std::size_t, std::uint64_t);

}  // namespace velmorat
