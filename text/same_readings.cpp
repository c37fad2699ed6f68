/*
 * Gathers the pieces of one byte range from several lists into one vector, folding equal shareable
 * ones together. A first pass counts the shareable pieces in the range to size a hash table with
 * linear probing; a second moves the pieces out and looks each shareable one up. The table holds
 * indices into the output, not pointers, so they stay good when that vector grows.
 */
#include "text/same_readings.h"

#include <algorithm>
#include <bit>

namespace velmorat::text {
namespace {

// The encoding is left out, since it is what may differ between equal readings; the text is
// compared last, after the cheap fields.
bool same_reading(const TextPiece& a, const TextPiece& b) {
    return a.first_byte == b.first_byte && a.last_byte == b.last_byte && a.score == b.score &&
           a.weak == b.weak && a.language == b.language && a.text == b.text;
}

std::size_t slot_of(std::uint64_t first_byte, std::uint64_t last_byte, std::size_t mask) {
    // The mask keeps only low bits, so the shift folds high ones into them.
    const std::uint64_t h =
        (first_byte * 0x9E3779B97F4A7C15ull) ^ (last_byte * 0xC2B2AE3D27D4EB4Full);
    return static_cast<std::size_t>(h ^ (h >> 31)) & mask;
}

}  // namespace

void SameReadings::move_once(std::span<std::vector<TextPiece>* const> lists, std::uint64_t from,
                             std::uint64_t to, std::vector<TextPiece>& out, bool once) {
    const auto begins_before = [](std::uint64_t at) {
        return [at](const TextPiece& p) { return p.first_byte < at; };
    };
    std::size_t count = 0;
    for (std::vector<TextPiece>* list : lists) {
        const auto end = std::partition_point(list->begin(), list->end(), begins_before(to));
        count += static_cast<std::size_t>(
            std::count_if(std::partition_point(list->begin(), end, begins_before(from)), end,
                          [](const TextPiece& p) { return p.shareable; }));
    }
    // More than half the slots stay empty, so a probe always ends: 3 shareable pieces give 8
    // slots, 5 give 16.
    const std::size_t size = std::bit_ceil(2 * count + 2);
    // (No more room kept than this batch's range needs.)
    if (slots_.capacity() > 2 * size) std::vector<Slot>().swap(slots_);
    slots_.assign(size, Slot{});
    const std::size_t mask = size - 1;
    for (std::vector<TextPiece>* list : lists) {
        const auto end = std::partition_point(list->begin(), list->end(), begins_before(to));
        for (auto it = std::partition_point(list->begin(), end, begins_before(from)); it != end;
             ++it) {
            TextPiece& p = *it;
            if (!p.shareable || !once) {
                out.push_back(std::move(p));
                continue;
            }
            std::size_t slot = slot_of(p.first_byte, p.last_byte, mask);
            for (; slots_[slot].index != SIZE_MAX; slot = (slot + 1) & mask) {
                const Slot& s = slots_[slot];
                if (s.first_byte == p.first_byte && s.last_byte == p.last_byte &&
                    same_reading(out[s.index], p))
                    break;
            }
            if (slots_[slot].index != SIZE_MAX) {
                out[slots_[slot].index].also.push_back(p.encoding);
                std::u16string().swap(p.text);
                continue;
            }
            // The index is taken before the push, while out.size() is still where the piece will
            // land.
            slots_[slot] = Slot{p.first_byte, p.last_byte, out.size()};
            out.push_back(std::move(p));
        }
    }
}

}  // namespace velmorat::text
