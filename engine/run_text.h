// The characters of one run as the engines hand them to a sink.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmorat {

// Characters of one run (or of one block of a long run). Positions are
// stream positions: the 64 lead-in zero bytes are 0..63, file byte k is
// 64 + k.
struct RunText {
    int record;
    const char16_t* chars;
    std::size_t count;
    std::uint64_t first_byte;  // first byte of the first character
    std::uint64_t last_byte;   // last byte of the last character
};

}  // namespace velmorat
