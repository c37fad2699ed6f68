#include "platform/platform.h"

namespace velmorat::platform {

// The parser works on one string, as a console program elsewhere receives it:
// words joined by one blank, a word that is empty or holds a blank or a tab
// wrapped in double quotes so that it stays one argument.
std::string command_line(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (i > 0) line += ' ';
        if (word.empty() || word.find_first_of(" \t") != std::string::npos)
            line += '"' + word + '"';
        else
            line += word;
    }
    return line;
}

bool slash_begins_options() { return false; }

std::string message_text(const std::string& name) { return name; }

}  // namespace velmorat::platform
