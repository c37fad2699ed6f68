/*
 * Collects the inputs that remain once the options have been blanked out of the command line. With
 * no word list it asks get_argument for one argument after another; otherwise it uses the line
 * only to find where the inputs begin, and takes the later words from the list unchanged.
 */
#include "cli/input_words.h"

#include "cli/get_argument.h"

namespace velmorat {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> inputs;
    for (int index = 1;; ++index) {
        std::string word;
        const int code = get_argument(line, index, word);
        if (code == ARGUMENT_ODD_QUOTES) return {};
        if (code == ARGUMENT_MISSING) return inputs;
        // ARGUMENT_EMPTY also lands here, so a quoted empty argument is kept as an empty input.
        inputs.push_back(word);
    }
}

}  // namespace

std::vector<std::string> input_words(const std::string& parsed_line,
                                     const std::vector<platform::ArgumentWord>& words) {
    if (words.empty()) return split_words(parsed_line);
    std::vector<std::string> inputs;
    // The parser turns what it takes into blanks, so the first word that is
    // not all blanks is the first input.
    std::size_t k = 0;
    for (; k < words.size(); ++k) {
        const platform::ArgumentWord& w = words[k];
        std::size_t first = w.start;
        while (first < w.end && first < parsed_line.size() && is_blank(parsed_line[first])) ++first;
        if (first == w.end || first >= parsed_line.size()) continue;
        // Nothing at the front was blanked, so the loop below takes this word's own text.
        if (first == w.start) break;
        std::string rest;
        for (std::size_t i = first; i < w.end; ++i)
            if (parsed_line[i] != '"') rest += parsed_line[i];
        inputs.push_back(rest);
        // This word is already added in its shortened form; stepping past it keeps the loop below
        // from adding it again.
        ++k;
        break;
    }
    for (; k < words.size(); ++k) inputs.push_back(words[k].text);
    return inputs;
}

}  // namespace velmorat
