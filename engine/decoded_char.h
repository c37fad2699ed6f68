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
};

}  // namespace velmorat
