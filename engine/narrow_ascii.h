// The kernel behind the UTF-8 and JSON output of text that is mostly ASCII:
// a stretch of UTF-16 units that need no care becomes one byte per unit,
// many units at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/simd_level.h"

namespace velmorat {

// The units that go out as they are: ASCII from `lowest` up to 0x7F, except
// two refused ones (a unit above 0x7F refuses nothing).
struct PlainAscii {
    char16_t lowest = 0;
    char16_t refused_a = 0xFFFF;
    char16_t refused_b = 0xFFFF;
};

inline bool is_plain(const PlainAscii& p, char16_t u) {
    return u >= p.lowest && u <= 0x7F && u != p.refused_a && u != p.refused_b;
}

// Plain units in a row after which a caller going unit by unit hands the
// rest to the kernel: text that is mostly ASCII goes on so, while binary
// input read as text rarely has this many.
constexpr std::size_t PLAIN_BEFORE_KERNEL = 8;

// The UTF-8 of a unit that is no surrogate, one to three bytes, without a
// branch on its length: four bytes are written at p (room for them is
// needed), the end of the sequence returned. In text that mixes scripts the
// length changes from one unit to the next, and a branch on it mispredicts.
inline char* put_bmp_utf8(char* p, std::uint32_t c) {
    const std::uint32_t two = (0xC0 | (c >> 6)) | ((0x80 | (c & 0x3F)) << 8);
    const std::uint32_t three =
        (0xE0 | (c >> 12)) | ((0x80 | ((c >> 6) & 0x3F)) << 8) | ((0x80 | (c & 0x3F)) << 16);
    const std::uint32_t bytes = c < 0x80 ? c : c < 0x800 ? two : three;
    const unsigned char out[4] = {static_cast<unsigned char>(bytes),
                                  static_cast<unsigned char>(bytes >> 8),
                                  static_cast<unsigned char>(bytes >> 16), 0};
    std::memcpy(p, out, 4);
    return p + 1 + (c >= 0x80) + (c >= 0x800);
}

// Writes the leading plain units of units[0..n) to out, one byte each, up
// to the first unit that is not plain; returns how many. `out` has room for
// n bytes. At the level in use, or at `level` (one the processor runs).
std::size_t narrow_ascii(const PlainAscii& plain, const char16_t* units, std::size_t n, char* out);
std::size_t narrow_ascii(SimdLevel level, const PlainAscii& plain, const char16_t* units,
                         std::size_t n, char* out);

}  // namespace velmorat
