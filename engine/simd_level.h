// Which instruction set the byte kernels use. The level is taken from the
// processor once, at the first use; a lower one can be forced (to compare the
// kernels with each other, or to rule them out), never a higher one than the
// processor has.
#pragma once

#include <optional>
#include <string_view>

namespace velmorat {

// In rising order: each level has what the ones below it have.
enum class SimdLevel { scalar, sse42, avx2 };

// The highest level this processor runs.
SimdLevel supported_simd_level();

// The level in use: the supported one unless a lower one was forced.
SimdLevel simd_level();

// Uses `level` from now on, or the supported one if that is lower. Returns
// the level now in use. Meant for the start of the program, before any scan.
SimdLevel force_simd_level(SimdLevel level);

// "scalar", "sse42", "avx2"; nothing for any other word.
std::optional<SimdLevel> parse_simd_level(std::string_view word);
const char* simd_level_name(SimdLevel level);

}  // namespace velmorat
