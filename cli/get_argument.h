// Takes one argument from the command line, honouring double quotes.
#pragma once

#include <string>

namespace velmorat {

enum ArgumentCode : int {
    ARGUMENT_FOUND = 1,
    ARGUMENT_MISSING = 2,     // fewer arguments than asked for; out is emptied
    ARGUMENT_ODD_QUOTES = 3,  // odd number of double quotes; out is unchanged
    ARGUMENT_EMPTY = 4,       // empty once its quotes are removed; out is emptied
};

// Argument `index` after the program name's position (1 = the first), quotes
// removed. Blanks and tabs inside quotes belong to the argument and come back
// as they were.
int get_argument(const std::string& command_line, int index, std::string& out);

}  // namespace velmorat
