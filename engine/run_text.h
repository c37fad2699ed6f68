// The characters of one run as the engines hand them to a sink.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmorat {

// Characters of one run (or of one block of a long run), or one string of
// the text mode. Positions are
// stream positions: the 64 lead-in zero bytes are 0..63, file byte k is
// 64 + k.
struct RunText {
    int record;  // in the text mode an encoding, as encoding_names.h numbers them
    const char16_t* chars;
    std::size_t count;
    std::uint64_t first_byte;  // first byte of the first character
    std::uint64_t last_byte;   // last byte of the last character
    // The text mode's: the plausibility of the string (negative in the raw
    // output), and the other encodings that read the same bytes as the same
    // text.
    double score = -1;
    const int* also = nullptr;
    std::size_t also_count = 0;
};

}  // namespace velmorat
