// Readings of one byte range by pages that differ in a letter or two ("FIL
// är IA64 Linux" and "FIL šr IA64 Linux"): the words they share fit alike and
// drown the difference in each piece's letter fit. The words that differ,
// fitted on their own, tell the readings apart.
#pragma once

#include <string>
#include <vector>

#include "text/letter_model.h"
#include "text/policy.h"

namespace velmorat::text {

// The factor in [DIFFERING_WORDS_FLOOR, 1] that each reading's weight takes
// for how well its differing words fit, against the reading whose differing
// words fit best; all 1 where the readings differ in length or where, at
// some place they differ, one reads no letter (a sign against a letter says
// nothing of the letters' fit). `letters`: the room of the letter fit.
std::vector<double> differing_words_factors(const std::vector<const std::u16string*>& readings,
                                            LetterRoom& letters);

}  // namespace velmorat::text
