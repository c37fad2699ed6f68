// The kernel that turns a batch of input bytes into UTF-16 units, one unit a
// byte, many at a time: the pages that read printable ASCII as itself take
// the characters of their ASCII runs from there instead of converting them
// each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/simd_level.h"

namespace velmorat {

// out[i] = b[i] for i < n. At the level in use, or at `level` (one the
// processor runs).
void widen_bytes(const std::uint8_t* b, std::size_t n, char16_t* out);
void widen_bytes(SimdLevel level, const std::uint8_t* b, std::size_t n, char16_t* out);

}  // namespace velmorat
