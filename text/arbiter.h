// The choice of --best: one string per byte range. Pieces of different
// decoders that share bytes compete and the most plausible wins; pieces that
// read the same bytes as the same text are one string, the others' encodings
// listed with the winner's. A stretch of overlapping pieces is decided once
// no piece still to come can reach into it, so what waits is bounded by the
// longest open run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "text/text_piece.h"

namespace velmorat::text {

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
};

// The winners among pieces that overlap one another, in byte order.
void choose_best(std::vector<TextPiece>& pieces, std::vector<TextPiece>& out);

}  // namespace velmorat::text
