#include "platform/platform.h"

namespace velmorat::platform {
namespace {

// A word as the rebuilt line holds it: a word that is empty or holds a blank
// or a tab wrapped in double quotes so that it stays one argument.
std::string line_form(const std::string& word) {
    if (word.empty() || word.find_first_of(" \t") != std::string::npos) return '"' + word + '"';
    return word;
}

}  // namespace

// The parser works on one string, as a console program elsewhere receives it:
// words joined by one blank.
std::string command_line(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) line += ' ';
        line += line_form(argv[i]);
    }
    return line;
}

std::vector<ArgumentWord> argument_words(int argc, char** argv) {
    std::vector<ArgumentWord> words;
    std::size_t at = argc > 0 ? line_form(argv[0]).size() : 0;
    for (int i = 1; i < argc; ++i) {
        const std::size_t start = at + 1;
        at = start + line_form(argv[i]).size();
        words.push_back({argv[i], start, at});
    }
    return words;
}

bool slash_begins_options() { return false; }

// The shell has expanded wildcards already; a '*' left in a word is part of
// a name.
std::vector<std::string> expand_name(const std::string& word) { return {word}; }

std::string message_text(const std::string& name) { return name; }

}  // namespace velmorat::platform
