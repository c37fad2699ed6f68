// A set of byte values, and the kernel that marks where in a stretch of
// input its members stand: one bit per byte, 64 bytes a word. The kernels
// find runs and skip to the next interesting byte through these marks
// instead of testing a table byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/simd_level.h"

namespace velmorat {

struct ByteSet {
    std::array<std::uint64_t, 4> bits{};
    // For the vector kernels, by the low four bits of a byte: bit h of
    // low_half[l] is byte h * 16 + l (h < 8), bit h - 8 of high_half[l] is
    // byte h * 16 + l (h >= 8).
    alignas(16) std::array<std::uint8_t, 16> low_half{};
    alignas(16) std::array<std::uint8_t, 16> high_half{};

    bool contains(std::uint8_t byte) const { return (bits[byte >> 6] >> (byte & 63)) & 1; }
    void add(std::uint8_t byte) {
        bits[byte >> 6] |= std::uint64_t{1} << (byte & 63);
        auto& half = byte < 0x80 ? low_half : high_half;
        half[byte & 15] |= static_cast<std::uint8_t>(1u << ((byte >> 4) & 7));
    }
};

// The set of bytes for which pred(byte) holds.
template <class Pred>
ByteSet byte_set_of(Pred pred) {
    ByteSet s;
    for (int c = 0; c < 256; ++c)
        if (pred(static_cast<std::uint8_t>(c))) s.add(static_cast<std::uint8_t>(c));
    return s;
}

// Words needed for the marks of n bytes.
constexpr std::size_t mark_words(std::size_t n) { return (n + 63) / 64; }

// Bit i % 64 of marks[i / 64] set when b[i] is in `set`, for i < n; the bits
// past n in the last word are clear. At the level in use, or at `level` (one
// the processor runs).
void mark_bytes(const ByteSet& set, const std::uint8_t* b, std::size_t n, std::uint64_t* marks);
void mark_bytes(SimdLevel level, const ByteSet& set, const std::uint8_t* b, std::size_t n,
                std::uint64_t* marks);

// The first marked position in [i, n), or n.
inline std::size_t next_marked(const std::uint64_t* marks, std::size_t i, std::size_t n) {
    if (i >= n) return n;
    std::size_t w = i >> 6;
    std::uint64_t word = marks[w] & (~std::uint64_t{0} << (i & 63));
    const std::size_t last = (n - 1) >> 6;
    while (word == 0) {
        if (++w > last) return n;
        word = marks[w];
    }
    const std::size_t at = (w << 6) + static_cast<std::size_t>(__builtin_ctzll(word));
    return at < n ? at : n;
}

// The first unmarked position in [i, n), or n.
inline std::size_t next_unmarked(const std::uint64_t* marks, std::size_t i, std::size_t n) {
    if (i >= n) return n;
    std::size_t w = i >> 6;
    std::uint64_t word = ~marks[w] & (~std::uint64_t{0} << (i & 63));
    const std::size_t last = (n - 1) >> 6;
    while (word == 0) {
        if (++w > last) return n;
        word = ~marks[w];
    }
    const std::size_t at = (w << 6) + static_cast<std::size_t>(__builtin_ctzll(word));
    return at < n ? at : n;
}

}  // namespace velmorat
