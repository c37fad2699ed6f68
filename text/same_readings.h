// Most code pages read ASCII alike: every string of ASCII text comes from a
// hundred decoders as the same piece, and a string table of an executable
// makes millions of them. Identical pieces that the arbiter weighs alike in
// any encoding (TextPiece::shareable) go to it as one, the other encodings
// that read it listed in its `also`.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "text/text_piece.h"

namespace velmorat::text {

class SameReadings {
  public:
    // `lists`: pieces of decoders in byte order, a list per decoder, in the
    // decoders' order. Moves those that begin in [from, to) to the end of
    // `out`, but a shareable one that one before it reads alike: its
    // encoding goes to that one's `also` instead, and its text is freed.
    // Calls for ranges that do not overlap may run at once. `once` false:
    // every piece is moved as it is.
    void move_once(std::span<std::vector<TextPiece>* const> lists, std::uint64_t from,
                   std::uint64_t to, std::vector<TextPiece>& out, bool once = true);

  private:
    struct Slot {
        std::uint64_t first_byte = 0, last_byte = 0;
        std::size_t index = SIZE_MAX;  // into out; SIZE_MAX: empty
    };
    std::vector<Slot> slots_;
};

}  // namespace velmorat::text
