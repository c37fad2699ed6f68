// One string the text mode keeps: a judged piece of one decoder's run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmorat::text {

struct TextPiece {
    int encoding;              // as engine/encoding_names.h numbers them
    int decoder;               // the decoder's place in the text mode's list
    std::uint64_t first_byte;  // stream position of the first character's first byte
    std::uint64_t last_byte;   // of the last character's last byte
    std::u16string text;
    double score;
    std::vector<int> also;  // other encodings that read the same bytes as the same text
};

}  // namespace velmorat::text
