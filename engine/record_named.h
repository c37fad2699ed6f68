// Finding a record of the catalogue by the short name it is known by.
#pragma once

#include <string_view>

namespace velmorat {

// The first record whose short name (the catalogue name up to its first
// comma) is `name`, ignoring ASCII case; -1 when there is none.
int record_named(std::string_view name);

}  // namespace velmorat
