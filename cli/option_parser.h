// Reads the option letters at the front of the command line and blanks them
// out, so that the file name is then argument 1.
#pragma once

#include <string>

#include "cli/settings.h"

namespace velmorat {

// slash_prefix: whether '/' begins an option word as well as '-'.
void parse_options(std::string& command_line, Settings& settings, bool slash_prefix);

// Applies one option letter; false when the letter is not an option.
bool apply_option_letter(char letter, Settings& settings);

}  // namespace velmorat
