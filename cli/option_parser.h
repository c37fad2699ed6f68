// Reads the options at the front of the command line and blanks them out, so
// that the file name is then argument 1: words of option letters, and long
// options, words of their own beginning with "--".
#pragma once

#include <string>

#include "cli/long_options.h"
#include "cli/settings.h"

namespace velmorat {

// slash_prefix: whether '/' begins a word of option letters as well as '-'.
// Returns the first long option at fault, where parsing stopped; that word
// stays on the command line.
OptionError parse_options(std::string& command_line, Settings& settings, bool slash_prefix);

// Applies one option letter; false when the letter is not an option.
bool apply_option_letter(char letter, Settings& settings);

}  // namespace velmorat
