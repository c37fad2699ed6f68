/*
 * Runs one lane over a batch: step empties the lane's output, marks the bytes its kernel looks
 * for, then picks the kernel by output mode and table form. Finished blocks or file actions stay
 * in the lane until its next step.
 */
#include "engine/fast_lane.h"

#include <stdexcept>

#include "engine/fast_kernels.h"

namespace velmorat {
namespace {

// The bytes whose marks the lane's kernel reads.
ByteSet marked_bytes(const FastTable& t) {
    if (t.kind == FAST_BYTE_MAP) return byte_set_of([&](std::uint8_t c) { return t.map[c] != 0; });
    if (t.kind == FAST_ROWS)
        return byte_set_of([&](std::uint8_t c) {
            // Indices below 256 are row 0, the root. A byte that emits character 0 stays unmarked,
            // so it ends a one-byte stretch.
            return emits_one_byte(t.rows[c]) && emitted_char(t.rows[c]) != 0;
        });
    if (t.pair_skip == SKIP_TO_LEAD)
        return byte_set_of([&](std::uint8_t c) { return (t.pair_flags[c] & PAIR_LEAD) != 0; });
    if (t.pair_skip == SKIP_TO_STOP)
        return byte_set_of([&](std::uint8_t c) { return (t.pair_flags[c] & PAIR_STOP) != 0; });
    return byte_set_of([&](std::uint8_t c) {
        return is_emit_transition(t.pair_root[c]) && emitted_char(t.pair_root[c]) != 0;
    });
}

// The marks of the batch a thread is stepping. (A plain array: a
// thread-local with a destructor breaks threads' ends where thread locals
// are emulated, as on MinGW.)
thread_local std::uint64_t t_marks[mark_words(FAST_BATCH)];

}  // namespace

template <bool FILES>
void FastLane::step(const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
    blocks.clear();
    actions.clear();
    action_chars.clear();
    // The table must be in place before the first step, since the set is not remade later.
    if (!classes_made) {
        marked = marked_bytes(table);
        classes_made = true;
    }
    // Checked before marking, because t_marks is sized for 65536 bytes.
    if (n > FAST_BATCH) throw std::length_error("a lane steps at most a batch");
    mark_bytes(marked, b, n, t_marks);
    marks = t_marks;
    if (!FILES && ascii_page && ascii_marks)
        step_ascii_page(*this, b, n, pos0);
    else if (table.kind == FAST_BYTE_MAP)
        step_byte_map<FILES>(*this, b, n, pos0);
    else if (table.kind == FAST_ROWS)
        step_rows<FILES>(*this, b, n, pos0);
    else if (table.pair_skip == SKIP_TO_LEAD)
        step_pairs_to_lead<FILES>(*this, b, n, pos0);
    else if (table.pair_skip == SKIP_TO_STOP)
        step_pairs_to_stop<FILES>(*this, b, n, pos0);
    else
        step_pairs<FILES>(*this, b, n, pos0);
    // The array belongs to the thread, and the next lane stepped on it overwrites these marks.
    marks = nullptr;
    if constexpr (!FILES) blocks.index_spans(pos0, n);
}

template void FastLane::step<false>(const std::uint8_t*, std::size_t, std::uint64_t);
template void FastLane::step<true>(const std::uint8_t*, std::size_t, std::uint64_t);

}  // namespace velmorat
