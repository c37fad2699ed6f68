// Which records a selection steps, and in which order.
#pragma once

#include <array>
#include <vector>

#include "tables/catalogue.h"

namespace velmorat {

// The records of the selected slots, in the order of their first selected
// slot. A record selected through two slots is stepped once per byte.
std::vector<int> stepped_records(const std::array<bool, SLOT_COUNT>& selected);

}  // namespace velmorat
