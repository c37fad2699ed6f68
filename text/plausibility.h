// How plausible one trimmed piece is as human text, from counts the judge
// takes in one pass over it.
#pragma once

#include <algorithm>
#include <cstddef>

#include "text/char_info.h"
#include "text/judge.h"
#include "text/letter_model.h"

namespace velmorat::text {

// Plausibility in [0, 1] of chars[0..n) with their info[0..n), one piece of
// text: letters of one writing system (and Latin words beside them), no
// breaking characters.
// `language`, when given, gets the letter model's language for the piece (or -1).
// `letters`: the room of the letter fit (letter_model.h).
double plausibility(const char32_t* chars, const CharInfo* info, std::size_t n, LetterRoom& letters,
                    int* language = nullptr);

// plausibility() where it is at least `floor`; below, some score below
// `floor`, found with less work: the judge keeps no such piece, and most
// readings of misread bytes fall short of it on counts that cost little.
double kept_plausibility(const char32_t* chars, const CharInfo* info, std::size_t n,
                         LetterRoom& letters, int* language = nullptr, double floor = KEEP_SCORE);

// What a score is at most multiplied by for the letters it rests on (few
// characters say less than many): `letters` of alphabets and scripts, `cjk`
// Han, kana and Hangul, which say more each.
// `halves` counts letters double and the digits that count as half a letter
// once.
inline double evidence_factor(std::size_t halves, std::size_t cjk) {
    // A few characters say less than many.
    const double evidence = 0.5 * static_cast<double>(halves) + 2.0 * static_cast<double>(cjk);
    return 0.3 + 0.7 * std::min(1.0, evidence / 13.0);
}

}  // namespace velmorat::text
