// --plan: ranges that tile a file, for --range, one "START:END" per line
// (the last one's END empty: the end of the file, however it is reached).
#pragma once

#include <cstdint>
#include <string>

namespace velmorat {

// At most `count` ranges, none empty unless the file is.
std::string plan_text(std::uint64_t file_size, std::uint64_t count);

}  // namespace velmorat
