// The command line on arbitrary bytes of any length: the option parser, with
// its long options, get_argument and the inputs after the options must never
// crash and must keep their promises; and an input's name of any bytes makes
// a well-formed label.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/get_argument.h"
#include "cli/input_words.h"
#include "cli/long_options.h"
#include "cli/option_parser.h"
#include "engine/input_label.h"
#include "engine/text_encoding.h"
#include "platform/platform.h"

namespace velmorat {
namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

std::size_t quotes_in(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += c == '"';
    return n;
}

// What get_argument promises for any index.
void check_arguments(const std::string& text) {
    const bool odd = quotes_in(text) % 2 != 0;
    for (int index = 0; index < 4; ++index) {
        std::string out = "unchanged";
        const int code = get_argument(text, index, out);
        if (odd) {
            require(code == ARGUMENT_ODD_QUOTES && out == "unchanged");
            continue;
        }
        require(code == ARGUMENT_FOUND || code == ARGUMENT_MISSING || code == ARGUMENT_EMPTY);
        require((code == ARGUMENT_FOUND) == !out.empty());
        require(out.size() <= text.size());
        require(out.find('"') == std::string::npos);
    }
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where the words after the program name begin, as the parser skips it.
std::size_t program_name_end(const std::string& text) {
    bool in_quotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (in_quotes ? text[i] == '"' : is_blank(text[i])) return i + 1;
        if (text[i] == '"') in_quotes = true;
    }
    return text.size();
}

// Which bytes lie in a word that is a long option, by the words as the parser
// meets them: after the program name, separated by blanks and tabs outside
// double quotes.
std::vector<bool> in_long_option_words(const std::string& text) {
    std::vector<bool> in_long(text.size());
    std::size_t i = program_name_end(text);
    while (i < text.size()) {
        if (is_blank(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::string word;
        for (bool in_quotes = false; i < text.size() && (in_quotes || !is_blank(text[i])); ++i) {
            if (text[i] == '"')
                in_quotes = !in_quotes;
            else
                word += text[i];
        }
        if (is_long_option(word))
            for (std::size_t k = start; k < i; ++k) in_long[k] = true;
    }
    return in_long;
}

// The parser rewrites in place: the length stays, and a byte changes only
// when it was an option word's prefix (to a blank), one of its letters (to a
// blank, or to '-' when it becomes the next letter's prefix), or a byte of a
// long option (to a blank). What it leaves is a fixed point: parsing it again
// consumes nothing, and stops at the same long option at fault, if one is;
// unless parsing stopped where a word of letters went on with '-': "-q-x"
// leaves "--x", which reads as a long option the second time.
void check_parser(const std::string& original, bool slash_prefix) {
    std::string text = original;
    Settings settings;
    const OptionError error = parse_options(text, settings, slash_prefix);
    require(text.size() == original.size());
    require(error.problem == OptionProblem::none || is_long_option(error.option));
    require(error.closest.size() <= 5);
    const std::vector<bool> in_long = in_long_option_words(original);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == original[i]) continue;
        Settings scratch;
        const bool letter = apply_option_letter(original[i], scratch);
        const bool prefix = original[i] == '-' || (slash_prefix && original[i] == '/');
        require((text[i] == ' ' && (letter || prefix || in_long[i])) || (text[i] == '-' && letter));
    }
    require(settings.min_length <= MAX_MIN_LENGTH);

    std::string again = text;
    Settings second;
    const OptionError second_error = parse_options(again, second, slash_prefix);
    require(again.size() == text.size());
    const std::size_t stop = text.find_first_not_of(" \t", program_name_end(text));
    if (error.problem == OptionProblem::none && stop != std::string::npos &&
        in_long_option_words(text)[stop]) {
        check_arguments(again);
        return;
    }
    require(again == text);
    require(second_error == error);
    require(second.banner_counter == 1 && !second.probe_mode && !second.dump_mode &&
            !second.stdout_mode && !second.multi_file_mode && second.min_length == 0 &&
            !second.show_help && !second.show_version && !second.list_encodings &&
            !second.text_mode && !second.best);
    for (bool s : second.selected) require(!s);
    check_arguments(text);
}

// Words without double quotes, joined into one line as on POSIX, come back
// from get_argument one by one, whatever bytes they hold.
void check_rebuilt_line(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else if (data[i] != '"')
            words.back() += static_cast<char>(data[i]);
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    const std::string line = platform::command_line(static_cast<int>(argv.size()), argv.data());
    for (std::size_t k = 0; k <= words.size(); ++k) {
        std::string out;
        const int code = get_argument(line, static_cast<int>(k), out);
        if (k == words.size())
            require(code == ARGUMENT_MISSING);
        else if (words[k].empty())
            require(code == ARGUMENT_EMPTY);
        else
            require(code == ARGUMENT_FOUND && out == words[k]);
    }
}

// Words of any bytes, double quotes too, as argv brings them on POSIX: the
// inputs are the words after the options, verbatim, but for the first when
// the parser stopped inside it.
void check_input_words(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"velmorat", ""};
    for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    const int argc = static_cast<int>(argv.size());
    std::string line = platform::command_line(argc, argv.data());
    const std::vector<platform::ArgumentWord> spans = platform::argument_words(argc, argv.data());
    require(spans.size() == words.size() - 1);
    for (std::size_t k = 0; k < spans.size(); ++k)
        require(spans[k].text == words[k + 1] && spans[k].end <= line.size());
    Settings settings;
    const OptionError error = parse_options(line, settings, false);
    if (error.problem != OptionProblem::none) return;
    const std::vector<std::string> inputs = input_words(line, spans);
    require(inputs.size() <= spans.size());
    for (std::size_t k = 1; k < inputs.size(); ++k)
        require(inputs[k] == words[words.size() - inputs.size() + k]);
    // the parser takes nothing from a first word that no '-' begins (nor a
    // double quote: quotes are taken away from a long option, "--text" is one)
    if (!words[1].empty() && words[1][0] != '-' && words[1][0] != '"')
        require(inputs.size() == spans.size());
}

// A label's characters hold no lone surrogate, and read back from their
// UTF-8 they are the same: every name, however odd, labels in well-formed
// text.
void check_label(const std::uint8_t* data, std::size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::u16string units = name_units(name);
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (is_high_surrogate(units[i]))
            require(i + 1 < units.size() && is_low_surrogate(units[++i]));
        else
            require(!is_low_surrogate(units[i]));
    }
    std::string utf8;
    append_utf8(utf8, units.data(), units.size(), LoneSurrogate::replace);
    require(name_units(utf8) == units);
    require(name_text(name, true) == name);
    require(name_text(name, false).size() == 2 * units.size());
}

}  // namespace
}  // namespace velmorat

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    velmorat::check_parser(text, false);
    velmorat::check_parser(text, true);
    velmorat::check_arguments(text);
    velmorat::check_rebuilt_line(data, size);
    velmorat::check_input_words(data, size);
    velmorat::check_label(data, size);
    return 0;
}
