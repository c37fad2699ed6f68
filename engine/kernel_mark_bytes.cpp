/*
 * Tests each input byte for membership in a ByteSet and records the answers as bits: byte i
 * becomes bit i % 64 of marks[i / 64]. mark_bytes picks a kernel by SIMD level. The vector kernels
 * fill whole words from blocks of 64 bytes, then mark_scalar finishes the tail. They read the
 * set's half tables while the scalar code calls contains, so both views of the set have to agree.
 */
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELMORAT_X86 1
#endif

#include "engine/byte_set.h"

namespace velmorat {
namespace {

// The reference, and the tail of every level: bytes [from, n).
void mark_scalar(const ByteSet& set, const std::uint8_t* b, std::size_t from, std::size_t n,
                 std::uint64_t* marks) {
    // Each word is built from zero and stored whole, so what marks held before does not matter.
    // With n = 70, word 1 covers bytes 64 to 69 and its bits 6 to 63 are 0.
    for (std::size_t w = from / 64; w < mark_words(n); ++w) {
        std::uint64_t word = 0;
        const std::size_t end = std::min<std::size_t>(n, (w + 1) * 64);
        for (std::size_t i = w * 64; i < end; ++i)
            word |= static_cast<std::uint64_t>(set.contains(b[i])) << (i & 63);
        marks[w] = word;
    }
}

#ifdef VELMORAT_X86

// Membership of 16 bytes at once: the low four bits pick a row of the
// half table (bytes with the top bit set read nothing from the low half, the
// others nothing from the high half), the next three pick the bit.
__attribute__((target("ssse3,sse4.2"))) inline unsigned members16(__m128i x, __m128i low_half,
                                                                  __m128i high_half,
                                                                  __m128i bit_of) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    // The top bit is kept because a byte shuffle yields zero for an index that has it set.
    // Flipping that bit for the high half reverses which bytes read a row.
    const __m128i keep = _mm_set1_epi8(static_cast<char>(0x8F));
    const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
    // For 0xA3 the low half yields 0, and 0xA3 ^ 0x80 = 0x23 reads row 3 of the high half; its
    // upper nibble 0xA then picks the value 4 from bit_of.
    const __m128i row =
        _mm_or_si128(_mm_shuffle_epi8(low_half, _mm_and_si128(x, keep)),
                     _mm_shuffle_epi8(high_half, _mm_and_si128(_mm_xor_si128(x, top), keep)));
    // There is no shift on single bytes, so 16-bit lanes are shifted and the mask removes the bits
    // that came from the neighbouring byte.
    const __m128i bit = _mm_shuffle_epi8(bit_of, _mm_and_si128(_mm_srli_epi16(x, 4), nibble));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(row, bit), bit)));
}

__attribute__((target("ssse3,sse4.2"))) void mark_sse42(const ByteSet& set, const std::uint8_t* b,
                                                        std::size_t n, std::uint64_t* marks) {
    // These are aligned loads: both half tables must lie on 16-byte boundaries, or the load
    // faults.
    const __m128i low_half = _mm_load_si128(reinterpret_cast<const __m128i*>(set.low_half.data()));
    const __m128i high_half =
        _mm_load_si128(reinterpret_cast<const __m128i*>(set.high_half.data()));
    // The eight values appear twice so that the byte's top bit has no effect here: nibbles 0x2 and
    // 0xA both give 4.
    const __m128i bit_of =
        _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        std::uint64_t word = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 16 * k));
            word |= static_cast<std::uint64_t>(members16(x, low_half, high_half, bit_of))
                    << (16 * k);
        }
        marks[i / 64] = word;
    }
    mark_scalar(set, b, i, n, marks);
}

__attribute__((target("avx2"))) void mark_avx2(const ByteSet& set, const std::uint8_t* b,
                                               std::size_t n, std::uint64_t* marks) {
    // The 256-bit shuffle looks up within each 128-bit half separately, so both halves need a copy
    // of the table.
    const __m256i low_half = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(set.low_half.data())));
    const __m256i high_half = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(set.high_half.data())));
    const __m256i bit_of = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i keep = _mm256_set1_epi8(static_cast<char>(0x8F));
    const __m256i top = _mm256_set1_epi8(static_cast<char>(0x80));
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        std::uint64_t word = 0;
        for (int k = 0; k < 2; ++k) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i + 32 * k));
            const __m256i row = _mm256_or_si256(
                _mm256_shuffle_epi8(low_half, _mm256_and_si256(x, keep)),
                _mm256_shuffle_epi8(high_half, _mm256_and_si256(_mm256_xor_si256(x, top), keep)));
            const __m256i bit =
                _mm256_shuffle_epi8(bit_of, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble));
            const auto hits = static_cast<std::uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(row, bit), bit)));
            // hits is unsigned for this step: a negative int, as when byte 31 is a member, would
            // extend its sign over bits 32 to 63.
            word |= static_cast<std::uint64_t>(hits) << (32 * k);
        }
        marks[i / 64] = word;
    }
    mark_scalar(set, b, i, n, marks);
}

#endif  // VELMORAT_X86

}  // namespace

// The level must be one the processor can run. Without x86 support compiled in, every level ends
// in the scalar code.
void mark_bytes(SimdLevel level, const ByteSet& set, const std::uint8_t* b, std::size_t n,
                std::uint64_t* marks) {
    switch (level) {
#ifdef VELMORAT_X86
        case SimdLevel::avx2:
            mark_avx2(set, b, n, marks);
            return;
        case SimdLevel::sse42:
            mark_sse42(set, b, n, marks);
            return;
#endif
        default:
            break;
    }
    mark_scalar(set, b, 0, n, marks);
}

void mark_bytes(const ByteSet& set, const std::uint8_t* b, std::size_t n, std::uint64_t* marks) {
    mark_bytes(simd_level(), set, b, n, marks);
}

}  // namespace velmorat
