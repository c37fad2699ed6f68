// The slots each group letter selects.
#pragma once

#include <span>
#include <string>

namespace velmorat {

// The slots of a group letter ("0" is every slot); empty for other letters.
std::span<const int> group_slots(char letter);

// The group letters that select the slot, in the order 1278ACEHIJKMUWZ; "0",
// which selects every slot, left out.
std::string group_letters_of(int slot);

}  // namespace velmorat
