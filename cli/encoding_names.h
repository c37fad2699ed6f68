// The encodings by the names and numbers a user gives them: the short and
// full names of each slot, and the slots that a word of --encodings means.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmorat {

// The catalogue's names of the record the slot steps (ASCII): the name an
// output block starts with, up to its comma...
std::string slot_short_name(int slot);
// ...and what follows the comma; empty where the name has none.
std::string slot_full_name(int slot);

// Every slot of that short name (case does not matter: two slots share
// "iso-2022-jp"), else the slot of that number; empty when the word is
// neither.
std::vector<int> slots_named(std::string_view word);

// At most `count` distinct short names nearest to the word by edit distance,
// nearest first and in slot order among equals, those further than one step
// beyond the nearest left out.
std::vector<std::string> closest_names(std::string_view word, std::size_t count);

}  // namespace velmorat
