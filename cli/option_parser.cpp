#include "cli/option_parser.h"

#include "cli/selection_groups.h"

namespace velmorat {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Step past the program name: a blank or tab ends it outside quotes, a closing
// double quote ends it inside.
std::size_t skip_program_name(const std::string& text) {
    bool in_quotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_quotes) {
            if (c == '"') return i + 1;
        } else if (is_blank(c)) {
            return i + 1;
        } else if (c == '"') {
            in_quotes = true;
        }
    }
    return text.size();
}

// The end of the word that begins at `start`: the next blank or tab outside
// double quotes, or the end of the text.
std::size_t word_end(const std::string& text, std::size_t start) {
    bool in_quotes = false;
    std::size_t i = start;
    for (; i < text.size(); ++i) {
        if (text[i] == '"')
            in_quotes = !in_quotes;
        else if (!in_quotes && is_blank(text[i]))
            break;
    }
    return i;
}

// The word as get_argument would return it: its double quotes taken away.
std::string unquoted(const std::string& text, std::size_t start, std::size_t end) {
    std::string word;
    for (std::size_t i = start; i < end; ++i)
        if (text[i] != '"') word += text[i];
    return word;
}

}  // namespace

bool apply_option_letter(char letter, Settings& s) {
    switch (letter) {
        case 'q':
            --s.banner_counter;
            return true;
        case 'p':
            s.probe_mode = true;
            s.dump_mode = false;
            return true;
        case 'd':
            s.dump_mode = true;
            s.probe_mode = false;
            return true;
        // "s", "m" and "j" are the output modes; the last one given wins.
        case 'm':
            s.multi_file_mode = true;
            s.stdout_mode = false;
            s.json_mode = false;
            return true;
        case 's':
            s.stdout_mode = true;
            s.multi_file_mode = false;
            s.json_mode = false;
            return true;
        case 'j':
            s.json_mode = true;
            s.stdout_mode = false;
            s.multi_file_mode = false;
            return true;
        case 'o':
            s.offsets = true;
            return true;
        case 'u':
            s.utf8 = true;
            return true;
        default:
            break;
    }
    const auto slots = group_slots(letter);
    if (slots.empty()) return false;
    for (int slot : slots) s.selected[slot] = true;
    return true;
}

OptionError parse_options(std::string& text, Settings& settings, bool slash_prefix) {
    std::size_t i = skip_program_name(text);
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    bool word_start = true;  // i is at the first byte of a word
    std::string word;        // the word i is in, as it was given
    while (i < text.size()) {
        const char prefix = text[i];
        if (is_blank(prefix)) {
            ++i;
            word_start = true;
            continue;
        }
        if (word_start) {
            // Only a whole word is a long option: in "-q-x" the '-' before
            // "x" is the prefix that the letter q left behind.
            const std::size_t end = word_end(text, i);
            word = unquoted(text, i, end);
            if (is_long_option(word)) {
                OptionError error = apply_long_option(word, settings);
                if (error.problem != OptionProblem::none) return error;
                settings.long_option_given = true;
                text.replace(i, end - i, end - i, ' ');
                i = end;
                continue;
            }
        }
        word_start = false;
        if (prefix != '-' && !(slash_prefix && prefix == '/')) return {};
        const char letter = at(i + 1);
        if (letter == '\0' || is_blank(letter)) return {};
        if (!apply_option_letter(letter, settings)) {
            settings.unknown_letter = letter;
            settings.unknown_letter_word = word;
            return {};
        }
        const char after = at(i + 2);
        if (after != '\0' && !is_blank(after)) {
            // More letters follow in the same word: the letter becomes the
            // prefix of the next one.
            text[i] = ' ';
            text[i + 1] = '-';
            ++i;
        } else {
            text[i] = ' ';
            text[i + 1] = ' ';
        }
    }
    return {};
}

}  // namespace velmorat
