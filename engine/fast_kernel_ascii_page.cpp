#include "engine/fast_kernels.h"

namespace velmorat {
namespace {

// Shorter runs of ASCII (most of them in binary input) go through the table:
// they cost less so than their shared block would save.
constexpr std::size_t SHARED_FROM = 16;

}  // namespace

// The page's marks give its runs; a run that is all printable ASCII, with
// both of its ends inside the batch, takes its characters from the shared
// units instead of converting and copying them. It ends where the page's
// next character is.
void step_ascii_page(FastLane& lane, const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
    const std::uint16_t* map = lane.table.map;
    const std::uint64_t* marks = lane.marks;
    const std::uint64_t* ascii = lane.ascii_marks;
    const auto char_of = [map](std::uint8_t c) { return map[c]; };
    for (std::size_t i = next_marked(marks, 0, n); i < n;) {
        const std::size_t end = next_unmarked(marks, i + 1, n);
        if (end - i >= SHARED_FROM && i > 0 && end < n && next_unmarked(ascii, i, end) == end) {
            const std::size_t open = lane.shared_ascii_run(pos0, i, end);
            i = next_marked(marks, end + 1, n);
            if (i < n)
                lane.end_shared_run(pos0 + i, open);
            else
                lane.keep_shared_run(open);
            continue;
        }
        lane.emit<false>(pos0 + i, 1, static_cast<char16_t>(map[b[i]]));
        lane.append_one_byte_chars(b, n, i + 1, end, pos0, char_of);
        i = next_marked(marks, end + 1, n);
    }
}

}  // namespace velmorat
