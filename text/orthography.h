// Spelling rules of a few scripts that any text keeps and misread bytes
// break at almost every other letter: where Greek writes its final sigma and
// its accent, the order of consonants, vowels and tone marks in Thai, and the
// share of vowels in words of the Latin, Greek and Cyrillic alphabets.
#pragma once

#include <cstddef>

namespace velmorat::text {

struct Orthography {
    std::size_t faults = 0;   // places that no text of its script has
    std::size_t vowels = 0;   // vowels among the letters below
    std::size_t letters = 0;  // letters of the Latin, Greek and Cyrillic alphabets
};

Orthography orthography(const char32_t* chars, std::size_t n);

}  // namespace velmorat::text
