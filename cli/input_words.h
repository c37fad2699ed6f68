// The words after the options: the inputs, in the order given.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmorat {

// parsed_line: the command line once parse_options has blanked out its
// options. words: the process's own words (platform::argument_words); where
// there are none, the words are split from the line as get_argument splits
// them, and a line with an odd number of double quotes has none. A word of
// letters that the parser left part of (an unknown letter) counts from that
// letter's prefix on, as get_argument reads it.
std::vector<std::string> input_words(const std::string& parsed_line,
                                     const std::vector<platform::ArgumentWord>& words);

}  // namespace velmorat
