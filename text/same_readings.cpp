#include "text/same_readings.h"

#include <bit>

#include "text/arbiter.h"

namespace velmorat::text {
namespace {

bool same_reading(const TextPiece& a, const TextPiece& b) {
    return a.first_byte == b.first_byte && a.last_byte == b.last_byte && a.score == b.score &&
           a.weak == b.weak && a.language == b.language && a.text == b.text;
}

std::size_t slot_of(const TextPiece& p, std::size_t mask) {
    const std::uint64_t h =
        (p.first_byte * 0x9E3779B97F4A7C15ull) ^ (p.last_byte * 0xC2B2AE3D27D4EB4Full);
    return static_cast<std::size_t>(h ^ (h >> 31)) & mask;
}

}  // namespace

void SameReadings::move_once(std::vector<std::vector<TextPiece>>& pieces,
                             std::vector<TextPiece>& out) {
    std::size_t count = 0;
    for (const std::vector<TextPiece>& from : pieces) count += from.size();
    const std::size_t size = std::bit_ceil(2 * count + 1);
    slots_.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::vector<TextPiece>& from : pieces) {
        for (TextPiece& p : from) {
            if (!weighed_alike_in_any_encoding(p)) {
                out.push_back(std::move(p));
                continue;
            }
            std::size_t slot = slot_of(p, mask);
            while (slots_[slot] != 0 && !same_reading(out[slots_[slot] - 1], p))
                slot = (slot + 1) & mask;
            if (slots_[slot] != 0) {
                out[slots_[slot] - 1].also.push_back(p.encoding);
                continue;
            }
            out.push_back(std::move(p));
            slots_[slot] = static_cast<std::uint32_t>(out.size());
        }
        from.clear();
    }
}

}  // namespace velmorat::text
