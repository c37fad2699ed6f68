// Strings programs hold (identifiers, paths, registry keys, format strings,
// menu items with their accelerators) found by the technical-string model:
// the stretches of a run of the most evidence for it, each kept where that
// evidence is enough. The judge of human text splits such strings at
// their backslashes and signs, or rejects them: they are judged beside it.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "text/judge.h"
#include "text/policy.h"
#include "text/technical_model.h"

namespace velmorat::text {

// The probability that a stretch of that evidence is a string: the odds are
// 2^(bits - TECHNICAL_EVEN_BITS).
inline double technical_probability(double bits) {
    return 1.0 / (1.0 + std::exp2(TECHNICAL_EVEN_BITS - bits));
}

// The strings of chars[0..n): in each stretch of the alphabet the stretch of
// the most evidence as a string (its first character after a string's start,
// its end after its last: a string ends where its evidence stops rising),
// then the same in what is left on either side, while one has at least
// min_length characters and a probability of `floor`; appended to `out` in
// run order.
void technical_pieces(const char32_t* chars, std::size_t n, Background background,
                      std::size_t min_length, double floor, std::vector<JudgedPiece>& out);

// The judge's pieces of chars with the technical ones among them: a technical
// piece takes the place of the pieces within it where it holds more
// characters than they or scores higher (a path the judge read as its
// words), and gives way to a piece that reaches beyond it, but for a
// character or two outside the alphabet glued before it, or a weak piece
// (below KEEP_SCORE) where the technical one is kept.
void merge_technical(const char32_t* chars, std::vector<JudgedPiece>& judged,
                     const std::vector<JudgedPiece>& technical, std::vector<JudgedPiece>& room);

}  // namespace velmorat::text
