// Most code pages read ASCII alike: every string of ASCII text comes from a
// hundred decoders as the same piece, and a string table of an executable
// makes millions of them. Identical pieces that the arbiter weighs alike
// in any encoding go to it as one, the other encodings that read it listed
// in its `also`.
#pragma once

#include <vector>

#include "text/text_piece.h"

namespace velmorat::text {

class SameReadings {
  public:
    // Moves every decoder's pieces (`pieces`, one list per decoder, in the
    // decoders' order) to the end of `out`, in that order, each piece that
    // an earlier decoder's reads alike (weighed_alike_in_any_encoding()) as
    // its encoding in that one's `also`.
    void move_once(std::vector<std::vector<TextPiece>>& pieces, std::vector<TextPiece>& out);

  private:
    std::vector<std::uint32_t> slots_;  // 1 + an index into `out`; 0: empty
};

}  // namespace velmorat::text
