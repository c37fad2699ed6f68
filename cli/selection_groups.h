// The slots each group letter selects.
#pragma once

#include <span>

namespace velmorat {

// The slots of a group letter ("0" is every slot); empty for other letters.
std::span<const int> group_slots(char letter);

}  // namespace velmorat
