/*
 * Picks the instruction set level for the byte kernels. The processor is asked once and the answer
 * kept; a forced level, held in one atomic shared by all threads, takes precedence whenever
 * simd_level is called.
 */
#include "engine/simd_level.h"

#include <atomic>

namespace velmorat {
namespace {

SimdLevel detect() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return SimdLevel::avx2;
    // every processor with SSE4.2 has SSSE3 too; both are asked for all the same
    if (__builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("ssse3"))
        return SimdLevel::sse42;
#endif
    return SimdLevel::scalar;
}

std::atomic<int>& forced() {
    // -1 means nothing is forced, as the enum's values start at 0. Being a local static, it is
    // ready even if another file's static initialiser calls in first.
    static std::atomic<int> level{-1};
    return level;
}

}  // namespace

SimdLevel supported_simd_level() {
    static const SimdLevel level = detect();
    return level;
}

SimdLevel simd_level() {
    const int f = forced().load(std::memory_order_relaxed);
    return f < 0 ? supported_simd_level() : static_cast<SimdLevel>(f);
}

SimdLevel force_simd_level(SimdLevel level) {
    const SimdLevel top = supported_simd_level();
    // The comparison relies on the enum's rising order. Forcing avx2 where sse42 is the top stores
    // and returns sse42.
    const SimdLevel used = level < top ? level : top;
    forced().store(static_cast<int>(used), std::memory_order_relaxed);
    return used;
}

std::optional<SimdLevel> parse_simd_level(std::string_view word) {
    for (SimdLevel l : {SimdLevel::scalar, SimdLevel::sse42, SimdLevel::avx2})
        if (word == simd_level_name(l)) return l;
    return std::nullopt;
}

const char* simd_level_name(SimdLevel level) {
    switch (level) {
        case SimdLevel::scalar:
            return "scalar";
        case SimdLevel::sse42:
            return "sse42";
        case SimdLevel::avx2:
            return "avx2";
    }
    return "scalar";
}

}  // namespace velmorat
