// How far apart two words are, for suggesting the name that was meant.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmorat {

// Levenshtein distance: the fewest insertions, deletions and substitutions of
// one byte that turn a into b; ASCII letters compare without case.
std::size_t edit_distance(std::string_view a, std::string_view b);

}  // namespace velmorat
