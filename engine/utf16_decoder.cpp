/*
 * Pairs bytes into UTF-16 units at one parity of the stream position, and units into characters
 * reported with their first and last byte. walk sends ordinary units straight to the batch and
 * leaves surrogates, and whatever follows a high one, to take_rare_unit. Half a unit or a high
 * surrogate at the end of a call is kept for the next feed, which must therefore continue at the
 * next position. At the end of the stream the inherited finish drops both.
 */
#include "engine/utf16_decoder.h"

namespace velmorat {
namespace {

constexpr std::string_view name_of(ByteOrder order) {
    return order == ByteOrder::little_endian ? "utf-16le" : "utf-16be";
}

template <ByteOrder ORDER>
char16_t unit_of(std::uint8_t first, std::uint8_t second) {
    return ORDER == ByteOrder::little_endian ? static_cast<char16_t>(first | second << 8)
                                             : static_cast<char16_t>(first << 8 | second);
}

bool is_surrogate(char16_t u) { return (u & 0xF800) == 0xD800; }
bool is_high(char16_t u) { return (u & 0xFC00) == 0xD800; }
bool is_low(char16_t u) { return (u & 0xFC00) == 0xDC00; }

}  // namespace

Utf16Decoder::Utf16Decoder(ByteOrder order, unsigned parity)
    : StreamDecoder(name_of(order)), order_(order), parity_(parity & 1) {}

void Utf16Decoder::reset() {
    has_byte_ = false;
    has_high_ = false;
}

void Utf16Decoder::take_rare_unit(char16_t unit, std::uint64_t at, CharBatch& batch) {
    if (has_high_) {
        has_high_ = false;
        if (is_low(unit)) {
            // 0xD801 0xDC37 gives 0x10000 + 0x400 + 0x37 = 0x10437, whose four bytes run from
            // high_at_ to at + 1.
            const char32_t cp = 0x10000 + ((char32_t{high_} - 0xD800) << 10) + (unit - 0xDC00u);
            batch.add(high_at_, at + 1, cp);
            return;
        }
        // The high surrogate stood alone: it is dropped and the unit taken anew.
    }
    if (is_high(unit)) {
        has_high_ = true;
        high_ = unit;
        high_at_ = at;
    } else if (!is_surrogate(unit)) {
        batch.add(at, at + 1, unit);
    }
    // A lone low surrogate is no character.
}

template <ByteOrder ORDER>
void Utf16Decoder::walk(const std::uint8_t* bytes, std::size_t n, std::uint64_t position_of_first,
                        CharBatch& batch) {
    std::size_t i = 0;
    if (has_byte_) {
        if (n == 0) return;
        has_byte_ = false;
        // This unit began one byte before the call. It may be of any kind, as take_rare_unit
        // handles ordinary units too.
        take_rare_unit(unit_of<ORDER>(byte_, bytes[0]), position_of_first - 1, batch);
        // With parity 0 and a first position of 5 the test is odd, so units are read from position
        // 6 on.
        i = 1;
    } else if (((position_of_first ^ parity_) & 1) != 0) {
        i = 1;  // that byte ends a unit of the other parity
    }
    for (; i + 1 < n; i += 2) {
        const char16_t unit = unit_of<ORDER>(bytes[i], bytes[i + 1]);
        const std::uint64_t at = position_of_first + i;
        // A waiting high surrogate must be settled first, even by an ordinary unit, or it could
        // pair with a later low one.
        if (!is_surrogate(unit) && !has_high_)
            batch.add(at, at + 1, unit);
        else
            take_rare_unit(unit, at, batch);
    }
    if (i < n) {
        has_byte_ = true;
        byte_ = bytes[i];
    }
}

void Utf16Decoder::feed(const std::uint8_t* bytes, std::size_t n, std::uint64_t position_of_first,
                        CharOut& out) {
    CharBatch batch(out);
    if (order_ == ByteOrder::little_endian)
        walk<ByteOrder::little_endian>(bytes, n, position_of_first, batch);
    else
        walk<ByteOrder::big_endian>(bytes, n, position_of_first, batch);
    batch.flush();
}

}  // namespace velmorat
