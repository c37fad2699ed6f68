// Reading the committed models' text (the letter model, the technical-string
// model): lines, and words separated by spaces.
#pragma once

#include <string_view>

namespace velmorat::text {

// The next line of `text`, taken off it (without its line feed).
inline std::string_view next_line(std::string_view& text) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

// The next word of `line`, taken off it; empty at the line's end.
inline std::string_view next_word(std::string_view& line) {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    const std::size_t end = line.find(' ');
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return word;
}

}  // namespace velmorat::text
