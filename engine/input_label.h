// The label of the input a string was found in, when a run scans several:
// the input's name as the command line gave it, whatever bytes it holds.
#pragma once

#include <string>
#include <string_view>

namespace velmorat {

// The name's characters: its UTF-8 read as such, each byte that is not part
// of a well-formed sequence as U+FFFD.
std::u16string name_units(std::string_view name);

// The name in a text format: in UTF-8 its bytes as they are (a name is bytes,
// and the reader's tools show them as the shell does), in UTF-16LE its
// characters.
std::string name_text(std::string_view name, bool utf8);

}  // namespace velmorat
