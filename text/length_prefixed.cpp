#include "text/length_prefixed.h"

namespace velmorat::text {

std::size_t mark_string_counts(char32_t* chars, std::size_t n) {
    std::size_t marked = 0;
    std::size_t zero = 0;
    while (zero < n && chars[zero] != 0) ++zero;
    while (zero < n) {
        const std::size_t begin = zero + 1;
        std::size_t end = begin;
        while (end < n && chars[end] != 0) ++end;
        if (end == n) break;  // (the next zero may be in a window still to come)
        // Walk the counts from the first; a chain must land on `end`.
        std::size_t counts = 0, at = begin;
        while (at < end && chars[at] != 0 && chars[at] <= end - at - 1) {
            at += 1 + chars[at];
            ++counts;
        }
        if (at == end && begin < end && (counts >= 2 || chars[begin] < 0x20)) {
            for (std::size_t i = begin; i < end; ++marked) {
                const std::size_t count = chars[i];
                chars[i] = COUNT_BREAK;
                i += 1 + count;
            }
        }
        zero = end;
    }
    return marked;
}

}  // namespace velmorat::text
