// The kernel behind the UTF-8 and JSON output of text that is mostly ASCII:
// a stretch of UTF-16 units that need no care becomes one byte per unit,
// many units at a time.
#pragma once

#include <cstddef>

#include "engine/simd_level.h"

namespace velmorat {

// The units that go out as they are: ASCII from `lowest` up to 0x7F, except
// two refused ones (a unit above 0x7F refuses nothing).
struct PlainAscii {
    char16_t lowest = 0;
    char16_t refused_a = 0xFFFF;
    char16_t refused_b = 0xFFFF;
};

// Writes the leading plain units of units[0..n) to out, one byte each, up
// to the first unit that is not plain; returns how many. `out` has room for
// n bytes. At the level in use, or at `level`.
std::size_t narrow_ascii(const PlainAscii& plain, const char16_t* units, std::size_t n, char* out);
std::size_t narrow_ascii(SimdLevel level, const PlainAscii& plain, const char16_t* units,
                         std::size_t n, char* out);

}  // namespace velmorat
