/*
 * Reads the text form of four tables of log probabilities and turns them into three tables of
 * evidence, the first table minus each of the others. A "model" line picks the table that the
 * "row" lines after it fill. One malformed, repeated or absent item rejects the whole text. The
 * result is built on first use and shared from then on.
 */
#include "text/technical_model.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tables/technical_model_data.h"
#include "text/model_text.h"

namespace velmorat::text {
namespace {

// A log2 probability in hundredths of a bit: below 0, above -4000 (a
// probability of 2^-40 is none the training could have shown).
std::optional<int> centibits(std::string_view word) {
    int v = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
    // Both bounds pass, 0 and -4000. Parsing stops at the first character that is no digit, so the
    // test against the word's end rejects "-12x"; an empty word is an error.
    if (error != std::errc() || end != word.data() + word.size() || v > 0 || v < -4000)
        return std::nullopt;
    return v;
}

// The word is a bare hexadecimal code point: "41" gives 0x41 - 0x20 + 3 = 36.
std::optional<std::size_t> context_of(std::string_view word) {
    if (word == "start") return TECHNICAL_START;
    unsigned c = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), c, 16);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    const int symbol = technical_symbol(c);
    if (symbol < 0) return std::nullopt;
    return static_cast<std::size_t>(symbol);
}

using Logs = std::array<std::array<int, TECHNICAL_SYMBOLS + 1>, TECHNICAL_SYMBOLS + 1>;

}  // namespace

std::optional<TechnicalModel> read_technical_model(std::string_view text) {
    constexpr std::string_view NAMES[] = {"text", "bytes", "utf16le", "utf16be"};
    std::vector<Logs> logs(4);
    std::vector<std::vector<bool>> seen(4, std::vector<bool>(TECHNICAL_SYMBOLS + 1));
    bool alphabet = false;
    int model = -1;
    while (!text.empty()) {
        std::string_view line = next_line(text);
        if (line.empty() || line.front() == '#') continue;
        const std::string_view kind = next_word(line);
        if (kind == "alphabet") {
            // The words must come in index order: 9, a, d, then 20 to 7e. An unreadable word
            // compares unequal to k and fails too.
            for (std::size_t k = 0; k < TECHNICAL_SYMBOLS; ++k)
                if (context_of(next_word(line)) != k) return std::nullopt;
            if (!next_word(line).empty()) return std::nullopt;
            alphabet = true;
        } else if (kind == "model") {
            const std::string_view name = next_word(line);
            model = -1;
            for (int m = 0; m < 4; ++m)
                if (NAMES[m] == name) model = m;
            if (model < 0) return std::nullopt;
        } else if (kind == "row") {
            const std::optional<std::size_t> context = context_of(next_word(line));
            // The order of the tests matters: `seen` is indexed only once a model is chosen and
            // the context is known.
            if (model < 0 || !context || seen[model][*context]) return std::nullopt;
            seen[model][*context] = true;
            for (std::size_t k = 0; k <= TECHNICAL_SYMBOLS; ++k) {
                const std::optional<int> v = centibits(next_word(line));
                if (!v) return std::nullopt;
                logs[model][*context][k] = *v;
            }
            if (!next_word(line).empty()) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!alphabet) return std::nullopt;
    // All 99 rows of each of the four tables are required, so no entry left at its initial zero
    // reaches the subtraction.
    for (const std::vector<bool>& rows : seen)
        for (const bool row : rows)
            if (!row) return std::nullopt;
    TechnicalModel m;
    // b is the Background value less one, hence logs[b + 1]. With -150 for text and -650 for the
    // background, the evidence is 5 bits.
    for (std::size_t b = 0; b < 3; ++b)
        for (std::size_t p = 0; p <= TECHNICAL_SYMBOLS; ++p)
            for (std::size_t c = 0; c <= TECHNICAL_SYMBOLS; ++c)
                m.evidence[b][p][c] =
                    static_cast<float>(logs[0][p][c] - logs[b + 1][p][c]) / 100.0f;
    return m;
}

const TechnicalModel& technical_model() {
    // The committed model is checked by the tests; one that did not read
    // would be a build that is not whole.
    static const std::unique_ptr<const TechnicalModel> m = [] {
        std::optional<TechnicalModel> read = read_technical_model(technical_model_text());
        if (!read) std::abort();
        return std::make_unique<const TechnicalModel>(*read);
    }();
    return *m;
}

}  // namespace velmorat::text
