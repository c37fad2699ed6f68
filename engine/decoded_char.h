// Characters as the stream decoders hand them on, and where they go.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmorat {

// One character and the stream bytes it came from. first_byte also covers the
// shift and escape bytes read since the previous character, so the characters
// of one shifted section stay adjacent (first_byte == previous last_byte + 1);
// dropped bytes leave a gap.
struct DecodedChar {
    std::uint64_t first_byte;
    std::uint64_t last_byte;
    char32_t code_point;
    bool operator==(const DecodedChar&) const = default;
};

// Takes characters in stream order, several at a time.
class CharOut {
  public:
    virtual ~CharOut() = default;
    virtual void take(const DecodedChar* chars, std::size_t count) = 0;

    // The characters of n bytes of a page that reads every byte alone: byte
    // b is the character map[b], or none where that is 0. A receiver that
    // knows each character is one byte after the other keeps no positions.
    virtual void take_mapped(const std::uint8_t* bytes, std::size_t n,
                             std::uint64_t position_of_first, const std::uint16_t* map) {
        constexpr std::size_t CAPACITY = 256;
        DecodedChar chars[CAPACITY];
        std::size_t count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint16_t c = map[bytes[i]];
            chars[count] = DecodedChar{position_of_first + i, position_of_first + i, c};
            count += c != 0 ? 1 : 0;
            if (count == CAPACITY) {
                take(chars, count);
                count = 0;
            }
        }
        if (count != 0) take(chars, count);
    }
};

}  // namespace velmorat
