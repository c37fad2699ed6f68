/*
 * Turns one word, --name or --name=value, into a change of the Settings. apply_long_option splits
 * the word at its first '=', handles flags and file names itself and hands the other values to a
 * helper per option. Values are parsed into locals and stored only once they are known to be good,
 * so a refused word leaves the Settings as they were. Success is an OptionError whose problem is
 * none.
 */
#include "cli/long_options.h"

#include <charconv>

#include "cli/encoding_names.h"

namespace velmorat {
namespace {

// How many names an unknown encoding's message suggests.
constexpr std::size_t SUGGESTED_NAMES = 5;

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Text of blanks alone gives an empty view, which apply_encodings reports; going on would hand
    // npos to substr, which throws.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

OptionError problem(OptionProblem kind, std::string_view option, std::string_view value) {
    return {kind, std::string(option), std::string(value), {}};
}

OptionError apply_min_length(std::string_view option, std::string_view value, Settings& s) {
    std::uint32_t n = 0;
    // from_chars stops at the first character it can't use, so the test of end is what refuses
    // "8x". It skips no blanks and takes no sign here, and 4294967296 comes back as an overflow
    // error.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size() || n < 1 || n > MAX_MIN_LENGTH)
        return problem(OptionProblem::bad_min_length, option, value);
    s.min_length = n;
    return {};
}

OptionError apply_threads(std::string_view option, std::string_view value, Settings& s) {
    unsigned n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size() || n < 1 || n > MAX_THREADS)
        return problem(OptionProblem::bad_threads, option, value);
    s.threads = n;
    return {};
}

OptionError apply_min_score(std::string_view option, std::string_view value, Settings& s) {
    double p = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), p);
    // from_chars reads "nan" as a number. Comparisons with it are false, so the range test is
    // negated as a whole; p < 0 || p > 1 would let it through.
    if (error != std::errc() || end != value.data() + value.size() || !(p >= 0 && p <= 1))
        return problem(OptionProblem::bad_min_score, option, value);
    s.min_score = p;
    return {};
}

OptionError apply_plan(std::string_view option, std::string_view value, Settings& s) {
    std::uint64_t n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size() || n < 1 || n > MAX_PLAN_RANGES)
        return problem(OptionProblem::bad_plan, option, value);
    s.plan_count = n;
    return {};
}

// A byte offset: decimal, or hexadecimal after "0x".
bool parse_offset(std::string_view text, std::uint64_t& n) {
    int base = 10;
    // from_chars takes no 0x prefix itself: "0x1F" loses it and reads as 31. A bare "0x" stays
    // decimal and is refused, as parsing stops at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n, base);
    return error == std::errc() && end == text.data() + text.size();
}

OptionError apply_range(std::string_view option, std::string_view value, Settings& s) {
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos) return problem(OptionProblem::bad_range, option, value);
    std::uint64_t start = 0, end = 0;
    const std::string_view end_text = value.substr(colon + 1);
    // An empty end skips the comparison with start, so "100:" is taken and range_to_end tells it
    // from a real end of 0. "100:100" passes as an empty range, "100:50" is refused, and so is an
    // empty start.
    if (!parse_offset(value.substr(0, colon), start) ||
        (!end_text.empty() && (!parse_offset(end_text, end) || end < start)))
        return problem(OptionProblem::bad_range, option, value);
    s.has_range = true;
    s.range_start = start;
    s.range_end = end;
    s.range_to_end = end_text.empty();
    return {};
}

// Names and numbers separated by commas; each adds its slots. Nothing is
// selected unless every name is known.
OptionError apply_encodings(std::string_view option, std::string_view value, Settings& s) {
    std::vector<int> chosen;
    for (std::size_t start = 0;;) {
        const std::size_t comma = value.find(',', start);
        const std::string_view name =
            trimmed(value.substr(start, comma == std::string_view::npos ? comma : comma - start));
        // After a trailing comma, start equals the value's size, where substr gives an empty view
        // instead of throwing; so "utf-8," ends here.
        if (name.empty()) return problem(OptionProblem::empty_encoding_name, option, value);
        const std::vector<int> slots = slots_named(name);
        if (slots.empty()) {
            OptionError e = problem(OptionProblem::unknown_encoding, option, name);
            // a number is a slot that does not exist, not a misspelt name
            if (name.find_first_not_of("0123456789") != std::string_view::npos)
                e.closest = closest_names(name, SUGGESTED_NAMES);
            return e;
        }
        chosen.insert(chosen.end(), slots.begin(), slots.end());
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Flags are set and never cleared here, so earlier selections stay and a slot named twice does
    // no harm.
    for (int slot : chosen) s.selected[slot] = true;
    return {};
}

}  // namespace

OptionError apply_long_option(std::string_view word, Settings& s) {
    const std::size_t equals = word.find('=');
    const std::string_view option = word.substr(0, equals);
    // Keeps "--help=" apart from "--help": both have an empty value, but the first is refused as
    // unexpected.
    const bool has_value = equals != std::string_view::npos;
    const std::string_view value = has_value ? word.substr(equals + 1) : std::string_view();

    bool* flag = option == "--help"             ? &s.show_help
                 : option == "--version"        ? &s.show_version
                 : option == "--list-encodings" ? &s.list_encodings
                 : option == "--text"           ? &s.text_mode
                 : option == "--best"           ? &s.best
                 : option == "--recursive"      ? &s.recursive
                 : option == "--also"           ? &s.also
                                                : nullptr;
    if (flag) {
        if (has_value) return problem(OptionProblem::unexpected_value, option, value);
        *flag = true;
        if (flag == &s.best) s.text_mode = true;
        return {};
    }
    // The name is checked before the value, so a misspelt option without a value is reported as
    // unknown, not as missing its value.
    if (option != "--min-length" && option != "--encodings" && option != "--threads" &&
        option != "--range" && option != "--seam" && option != "--join" && option != "--plan" &&
        option != "--min-score")
        return problem(OptionProblem::unknown_option, option, value);
    if (value.empty()) return problem(OptionProblem::missing_value, option, value);
    if (option == "--min-length") return apply_min_length(option, value, s);
    if (option == "--threads") return apply_threads(option, value, s);
    if (option == "--range") return apply_range(option, value, s);
    if (option == "--plan") return apply_plan(option, value, s);
    if (option == "--min-score") return apply_min_score(option, value, s);
    if (option == "--seam") {
        s.seam_file = std::string(value);
        return {};
    }
    if (option == "--join") {
        s.join_prefix = std::string(value);
        return {};
    }
    // The name test above leaves only --encodings. A new option with a value needs its name there
    // and its own branch before this line, or its value would be read as encoding names.
    return apply_encodings(option, value, s);
}

}  // namespace velmorat
