// The choice of --best: one string per byte range. Pieces of different
// decoders that share bytes compete and the most plausible wins; pieces that
// read the same bytes as the same text are one string, the others' encodings
// listed with the winner's. A stretch of overlapping pieces is decided once
// no piece still to come can reach into it, so what waits is bounded by the
// longest open run.
#pragma once

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/encoding_names.h"
#include "text/text_piece.h"

namespace velmorat::text {

// A string beside the ones being decided, and the encodings that read it
// so: strings of one table or one file are mostly in one encoding. (Only
// one beyond ASCII tells encodings apart: most pages read ASCII alike.)
struct Neighbour {
    std::uint64_t first_byte = 0, last_byte = 0;
    std::bitset<ENCODING_COUNT> encodings;  // none: no string
    bool beyond_ascii = false;
    double score = 0;
    int language = -1;  // the letter model's, -1: none

    void add_state(StateDigest& digest) const {
        digest.add(first_byte);
        digest.add(last_byte);
        for (std::size_t e = 0; e < ENCODING_COUNT; ++e) digest.add(encodings[e]);
        digest.add(beyond_ascii);
        digest.add(std::bit_cast<std::uint64_t>(score));
        digest.add(static_cast<std::uint64_t>(language));
    }
};

// The strings decided last: the last one beyond ASCII, which tells
// encodings apart, and the last one of any kind, which vouches for weak
// pieces beside it.
struct Beside {
    Neighbour beyond_ascii, any;
};

class Arbiter {
  public:
    void add(TextPiece piece);
    // Decides every stretch that ends before `frontier` (no piece still to
    // come begins before it), appending the winners to `out` in byte order.
    void decide_before(std::uint64_t frontier, std::vector<TextPiece>& out);
    // The end of the scan: decides all that waits.
    void decide_all(std::vector<TextPiece>& out) { decide_before(UINT64_MAX, out); }

    std::size_t waiting() const { return waiting_.size(); }
    void add_state(StateDigest& digest) const {
        before_.beyond_ascii.add_state(digest);
        before_.any.add_state(digest);
        digest.add(waiting_.size());
        for (const TextPiece& p : waiting_) add_piece(digest, p);
    }
    // Where the first piece that waits begins; UINT64_MAX without one.
    std::uint64_t waiting_from() const {
        std::uint64_t from = UINT64_MAX;
        for (const TextPiece& p : waiting_) from = std::min(from, p.first_byte);
        return from;
    }

  private:
    std::vector<TextPiece> waiting_;
    Beside before_;
};

// The winners among pieces that overlap one another, in byte order. The
// readings in the encodings and the language of the strings right before and
// after weigh a little more, and weak pieces are kept only where those read
// them alike;
// `before` is updated with the winners.
// The winners are moved out of `pieces`.
void choose_best(std::span<TextPiece> pieces, std::vector<TextPiece>& out, Beside& before,
                 const Neighbour& after);

}  // namespace velmorat::text
