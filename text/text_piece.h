// One string the text mode keeps: a judged piece of one decoder's run.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/state_digest.h"

namespace velmorat::text {

struct TextPiece {
    int encoding;              // as engine/encoding_names.h numbers them
    int decoder;               // the decoder's place in the text mode's list
    std::uint64_t first_byte;  // stream position of the first character's first byte
    std::uint64_t last_byte;   // of the last character's last byte
    std::u16string text;
    double score;
    std::vector<int> also;  // other encodings that read the same bytes as the same text
    bool weak = false;      // judged below the keeping score: kept only beside strings read alike
    int language = -1;      // the letter model's language for the text (letter_fit), -1: none
    // Weighed by the arbiter alike in any encoding that reads it so: the same
    // piece of several decoders may go to it as one (same_readings.h).
    bool shareable = false;
    bool technical = false;  // found by the technical-string model (technical_strings.h)
};

// Whether a piece's text has a character beyond ASCII (most pages read ASCII
// alike; what lies beyond tells them apart).
inline bool beyond_ascii(const std::u16string& text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0x7F; });
}

// The order of pieces in the output and in the arbiter: by first byte, then
// by decoder. (An object, not a function: the sorts inline it.)
constexpr auto in_byte_order = [](const TextPiece& a, const TextPiece& b) {
    return a.first_byte != b.first_byte ? a.first_byte < b.first_byte : a.decoder < b.decoder;
};

inline void add_piece(StateDigest& digest, const TextPiece& p) {
    digest.add(static_cast<std::uint64_t>(p.encoding));
    digest.add(static_cast<std::uint64_t>(p.decoder));
    digest.add(p.first_byte);
    digest.add(p.last_byte);
    digest.add(p.text.size());
    for (const char16_t unit : p.text) digest.add(unit);
    digest.add(std::bit_cast<std::uint64_t>(p.score));
    digest.add(p.also.size());
    for (const int e : p.also) digest.add(static_cast<std::uint64_t>(e));
    digest.add(p.weak);
    digest.add(static_cast<std::uint64_t>(p.language));
    digest.add(p.shareable);
    digest.add(p.technical);
}

}  // namespace velmorat::text
