// Records whose tables hold the same lists decode every input alike; only
// their names differ. A scan steps one of them and gives the others its runs.
#pragma once

#include <vector>

namespace velmorat {

// For each of `records`, the index in `records` of the first one before it
// whose lists are the same, or -1.
std::vector<int> earlier_with_same_lists(const std::vector<int>& records);

}  // namespace velmorat
