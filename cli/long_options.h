// The options that are words of their own, "--name" or "--name=value", read
// among the option letters before the file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/settings.h"

namespace velmorat {

enum class OptionProblem {
    none,
    unknown_option,       // no long option has that name
    missing_value,        // "--min-length" or "--encodings" without a value after '='
    unexpected_value,     // a value for an option that takes none
    bad_min_length,       // not a whole number from 1 to MAX_MIN_LENGTH
    unknown_encoding,     // a name of --encodings that is no short name and no slot number
    empty_encoding_name,  // two commas in a row, or one at an end, in --encodings
    bad_threads,          // not a whole number from 1 to MAX_THREADS
    bad_range,            // not START:END with START at most END, decimal or 0x hex
    bad_plan,             // not a whole number from 1 to MAX_PLAN_RANGES
    unknown_letter,       // after a long option, a letter that is no option ("x" of "-qdsx0")
    bad_min_score,        // not a number from 0 to 1
};

// What was wrong with a long option. Parsing stops at the first one.
struct OptionError {
    OptionProblem problem = OptionProblem::none;
    std::string option;                // "--name", without the value
    std::string value;                 // the value, or the name of --encodings at fault
    std::vector<std::string> closest;  // unknown_encoding: the nearest short names
    bool operator==(const OptionError&) const = default;
};

// Whether an option word, its quotes taken away, is a long option.
inline bool is_long_option(std::string_view word) { return word.starts_with("--"); }

// Applies one long option word, its quotes taken away.
OptionError apply_long_option(std::string_view word, Settings& settings);

}  // namespace velmorat
