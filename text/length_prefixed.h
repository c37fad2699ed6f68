// Strings that a binary keeps with their length before them, as the string
// tables of Windows resources do: each string's count of UTF-16 units, then
// the units, an empty string a count of 0. Read through UTF-16 each count is
// a character glued to the string before it ("Applications\tLibraries": 12
// units, then 9 and "Libraries"; a string of 33 units has "!" before it).
// Where the counts between two zero units chain from the first to the
// second, they are the structure, not text: they become breaks.
#pragma once

#include <cstddef>

namespace velmorat::text {

// What a count becomes: a noncharacter, which the judge never joins.
constexpr char32_t COUNT_BREAK = 0xFFFF;

// Marks the counts of chars[0, n) with COUNT_BREAK: between two U+0000, a
// count right after the first, the next count right after the string it
// counts, the last string ending at the second. One count alone is taken
// where it is below U+0020 (a tab or a line end glued to its string); a count
// that reads as a letter or a sign only in a chain of two or more, which
// text seldom makes by chance. Returns how many it marked.
std::size_t mark_string_counts(char32_t* chars, std::size_t n);

}  // namespace velmorat::text
