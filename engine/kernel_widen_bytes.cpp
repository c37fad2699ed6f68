/*
 * Widens each byte to the UTF-16 unit of the same value, which is how ISO-8859-1 reads: 0xE9
 * becomes U+00E9. widen_bytes picks a kernel by SIMD level; the vector loops handle full blocks of
 * 16 or 32 bytes and widen_scalar the remainder. Nothing is read or written past n, so out needs
 * room for exactly n units.
 */
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELMORAT_X86 1
#endif

#include "engine/widen_bytes.h"

namespace velmorat {
namespace {

// The reference, and the tail of every level: from byte i on.
void widen_scalar(const std::uint8_t* b, std::size_t i, std::size_t n, char16_t* out) {
    for (; i < n; ++i) out[i] = static_cast<char16_t>(b[i]);
}

#ifdef VELMORAT_X86

__attribute__((target("sse4.2"))) void widen_sse42(const std::uint8_t* b, std::size_t n,
                                                   char16_t* out) {
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        // Interleaving with zero puts each byte in the low half of a little-endian unit: E9 00 is
        // 0x00E9. The low eight bytes go first, then the high eight.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(x, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(x, zero));
    }
    widen_scalar(b, i, n, out);
}

__attribute__((target("avx2"))) void widen_avx2(const std::uint8_t* b, std::size_t n,
                                                char16_t* out) {
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        // Two 16-byte loads, because the conversion widens 16 bytes into 16 units in order, with
        // no quarters to rearrange afterwards.
        const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_cvtepu8_epi16(x0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16), _mm256_cvtepu8_epi16(x1));
    }
    widen_scalar(b, i, n, out);
}

#endif  // VELMORAT_X86

}  // namespace

void widen_bytes(SimdLevel level, const std::uint8_t* b, std::size_t n, char16_t* out) {
    switch (level) {
#ifdef VELMORAT_X86
        case SimdLevel::avx2:
            widen_avx2(b, n, out);
            return;
        case SimdLevel::sse42:
            widen_sse42(b, n, out);
            return;
#endif
        default:
            break;
    }
    widen_scalar(b, 0, n, out);
}

void widen_bytes(const std::uint8_t* b, std::size_t n, char16_t* out) {
    widen_bytes(simd_level(), b, n, out);
}

}  // namespace velmorat
