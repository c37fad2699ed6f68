/*
 * Copies UTF-16 units to single bytes until the first unit that is not plain, and returns how many
 * it copied. The vector kernels take blocks of 16 or 32 units as long as a whole block is plain.
 * At the first block that is not, or that would pass the end, narrow_scalar goes on from the same
 * index and finds the exact stop, so the count does not depend on the level.
 */
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELMORAT_X86 1
#endif

#include <cstdint>

#include "engine/narrow_ascii.h"

namespace velmorat {
namespace {

// The reference, and the tail of every level: from unit i on.
std::size_t narrow_scalar(const PlainAscii& p, const char16_t* units, std::size_t i, std::size_t n,
                          char* out) {
    // i counts from the start of units, so the returned value includes what a vector loop wrote
    // before.
    for (; i < n && is_plain(p, units[i]); ++i) out[i] = static_cast<char>(units[i]);
    return i;
}

#ifdef VELMORAT_X86

__attribute__((target("sse4.2"))) inline __m128i plain8(__m128i u, __m128i lowest, __m128i span,
                                                        __m128i a, __m128i b) {
    // With lowest 0x20 the span is 0x5F: 0x41 becomes 0x21 and passes, 0x80 becomes 0x60 and
    // fails, and 0x0A wraps to 0xFFEA and fails.
    const __m128i v = _mm_sub_epi16(u, lowest);  // below `lowest` wraps above the span
    // SSE has no unsigned 16-bit comparison; the minimum of v and span equals v exactly when v <=
    // span.
    const __m128i in_range = _mm_cmpeq_epi16(_mm_min_epu16(v, span), v);
    const __m128i refused = _mm_or_si128(_mm_cmpeq_epi16(u, a), _mm_cmpeq_epi16(u, b));
    return _mm_andnot_si128(refused, in_range);
}

__attribute__((target("sse4.2"))) std::size_t narrow_sse42(const PlainAscii& p,
                                                           const char16_t* units, std::size_t n,
                                                           char* out) {
    const __m128i lowest = _mm_set1_epi16(static_cast<short>(p.lowest));
    // This relies on lowest being at most 0x7F. With 0x80 the span would wrap to 0xFFFF and let
    // every unit through the range test.
    const __m128i span = _mm_set1_epi16(static_cast<short>(0x7F - p.lowest));
    const __m128i a = _mm_set1_epi16(static_cast<short>(p.refused_a));
    const __m128i b = _mm_set1_epi16(static_cast<short>(p.refused_b));
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i u0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i u1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
        const __m128i ok =
            _mm_and_si128(plain8(u0, lowest, span, a, b), plain8(u1, lowest, span, a, b));
        // ok joins unit k of u0 with unit k of u1, so a failure does not tell which unit was
        // refused. Nothing of the block is stored, and the scalar loop goes through it again.
        if (_mm_movemask_epi8(ok) != 0xFFFF) break;
        // Packing saturates, but the units are known to be at most 0x7F here and keep their
        // values.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(u0, u1));
    }
    return narrow_scalar(p, units, i, n, out);
}

__attribute__((target("avx2"))) inline __m256i plain16(__m256i u, __m256i lowest, __m256i span,
                                                       __m256i a, __m256i b) {
    // The same test as plain8 on twice as many units; a change to one belongs in the other too.
    const __m256i v = _mm256_sub_epi16(u, lowest);
    const __m256i in_range = _mm256_cmpeq_epi16(_mm256_min_epu16(v, span), v);
    const __m256i refused = _mm256_or_si256(_mm256_cmpeq_epi16(u, a), _mm256_cmpeq_epi16(u, b));
    return _mm256_andnot_si256(refused, in_range);
}

__attribute__((target("avx2"))) std::size_t narrow_avx2(const PlainAscii& p, const char16_t* units,
                                                        std::size_t n, char* out) {
    const __m256i lowest = _mm256_set1_epi16(static_cast<short>(p.lowest));
    const __m256i span = _mm256_set1_epi16(static_cast<short>(0x7F - p.lowest));
    const __m256i a = _mm256_set1_epi16(static_cast<short>(p.refused_a));
    const __m256i b = _mm256_set1_epi16(static_cast<short>(p.refused_b));
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i u0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + i));
        const __m256i u1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + i + 16));
        const __m256i ok =
            _mm256_and_si256(plain16(u0, lowest, span, a, b), plain16(u1, lowest, span, a, b));
        if (static_cast<std::uint32_t>(_mm256_movemask_epi8(ok)) != 0xFFFFFFFFu) break;
        // packing works within each half: put the quarters back in order
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(u0, u1), 0xD8);
        // Packing gave the quarters u0 low, u1 low, u0 high, u1 high; 0xD8 selects them as 0, 2,
        // 1, 3, which is the input order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
    }
    return narrow_scalar(p, units, i, n, out);
}

#endif  // VELMORAT_X86

}  // namespace

std::size_t narrow_ascii(SimdLevel level, const PlainAscii& plain, const char16_t* units,
                         std::size_t n, char* out) {
    switch (level) {
#ifdef VELMORAT_X86
        case SimdLevel::avx2:
            return narrow_avx2(plain, units, n, out);
        case SimdLevel::sse42:
            return narrow_sse42(plain, units, n, out);
#endif
        default:
            break;
    }
    return narrow_scalar(plain, units, 0, n, out);
}

std::size_t narrow_ascii(const PlainAscii& plain, const char16_t* units, std::size_t n, char* out) {
    return narrow_ascii(simd_level(), plain, units, n, out);
}

}  // namespace velmorat
