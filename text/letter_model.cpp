#include "text/letter_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tables/general_category.h"
#include "tables/letter_model_data.h"
#include "tables/unicode_data.h"
#include "text/model_text.h"

namespace velmorat::text {
namespace {

constexpr char32_t EDGE = 0x20;  // the edges of a word
// log(1 - 0.9): a pair the language never showed scores as its second letter
// alone, discounted as the import weighed it.
constexpr float UNSEEN_PAIR = -2.3026f;
// A letter the language never showed.
constexpr float UNSEEN_LETTER = -9.0f;
constexpr float MISSING = 1.0f;  // "-" in the file: no value
constexpr double OUTSIDE_ALPHABET = -4.0;

struct ScriptModel {
    Script script = Script::unknown;
    std::vector<double> means;       // per language
    std::vector<std::string> codes;  // per language
    // Per letter, a bit per language whose alphabet has it.
    std::unordered_map<char32_t, std::uint64_t> alphabets;
    std::unordered_map<char32_t, std::size_t> letters;     // -> offset into values
    std::unordered_map<std::uint64_t, std::size_t> pairs;  // (a << 21 | b) -> offset
    std::vector<float> values;
    // After reading, every row is whole: a pair's row holds what the pair
    // scores per language (its letter alone where the language never showed
    // the pair, the cost of a letter outside the alphabet added); a letter's
    // row what any pair ending in it that is not listed scores.
    std::vector<float> unknown;  // a pair ending in a letter no language showed
    // The pairs and letters again, in one open-addressed table for the
    // lookups of every piece: keys as in pairs, a letter's with LETTER_KEY
    // for its first letter; EMPTY_KEY marks a free slot.
    std::vector<std::uint64_t> row_keys;
    std::vector<std::size_t> row_offsets;
    std::size_t row_mask = 0;
    std::size_t languages() const { return means.size(); }
};

constexpr std::uint64_t LETTER_KEY = 0x1FFFFF;
constexpr std::uint64_t EMPTY_KEY = ~std::uint64_t{0};

std::size_t row_slot(std::uint64_t key, std::size_t mask) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

void index_rows(ScriptModel& m) {
    std::size_t size = 16;
    while (size < 2 * (m.pairs.size() + m.letters.size())) size *= 2;
    m.row_keys.assign(size, EMPTY_KEY);
    m.row_offsets.assign(size, 0);
    m.row_mask = size - 1;
    const auto put = [&](std::uint64_t key, std::size_t at) {
        std::size_t i = row_slot(key, m.row_mask);
        while (m.row_keys[i] != EMPTY_KEY) i = (i + 1) & m.row_mask;
        m.row_keys[i] = key;
        m.row_offsets[i] = at;
    };
    for (const auto& [key, at] : m.pairs) put(key, at);
    for (const auto& [b, at] : m.letters) put(LETTER_KEY << 21 | b, at);
}

// The row of a key, or nullptr.
const float* find_row(const ScriptModel& m, std::uint64_t key) {
    for (std::size_t i = row_slot(key, m.row_mask);; i = (i + 1) & m.row_mask) {
        if (m.row_keys[i] == key) return &m.values[m.row_offsets[i]];
        if (m.row_keys[i] == EMPTY_KEY) return nullptr;
    }
}

struct Model {
    std::vector<ScriptModel> scripts;
    std::vector<std::string> languages;                    // every language, in the file's order
    std::unordered_map<std::string, LanguageSet> written;  // by encoding
    std::unordered_map<std::uint64_t, char32_t> compositions;  // (letter << 21 | mark)
    std::unordered_map<char32_t, char32_t> folds;
    // The folds as a flat table for the Basic Multilingual Plane, looked up
    // for every letter of every piece.
    std::vector<char32_t> bmp_folds;

    const ScriptModel* find(Script s) const {
        for (const ScriptModel& m : scripts)
            if (m.script == s) return &m;
        return nullptr;
    }
    ScriptModel* find(Script s) { return const_cast<ScriptModel*>(std::as_const(*this).find(s)); }
};

char32_t code_point(std::string_view word) {
    std::uint32_t cp = 0;
    std::from_chars(word.data(), word.data() + word.size(), cp, 16);
    return cp;
}

Script script_of_code(std::string_view code) {
    for (std::size_t i = 0; i < SCRIPT_CODES.size(); ++i)
        if (SCRIPT_CODES[i] == code) return static_cast<Script>(i);
    return Script::unknown;
}

void read_values(std::string_view line, ScriptModel& m) {
    for (std::size_t l = 0; l < m.languages(); ++l) {
        const std::string_view word = next_word(line);
        float v = MISSING;
        if (word != "-") v = std::strtof(std::string(word).c_str(), nullptr);
        m.values.push_back(v);
    }
}

// The cost per language of writing `c`, a letter of the script (not the edge).
float alphabet_cost(const ScriptModel& m, char32_t c, std::size_t k) {
    if (c == EDGE) return 0.0f;
    const auto it = m.alphabets.find(c);
    return it != m.alphabets.end() && (it->second >> k & 1) ? 0.0f
                                                            : static_cast<float>(OUTSIDE_ALPHABET);
}

void resolve_rows(ScriptModel& m) {
    const std::size_t n = m.languages();
    const std::vector<float> raw = m.values;
    const auto letter_value = [&](char32_t b, std::size_t k) {
        const auto l = m.letters.find(b);
        const float v = l != m.letters.end() ? raw[l->second + k] : MISSING;
        return UNSEEN_PAIR + (v == MISSING ? UNSEEN_LETTER : v);
    };
    for (const auto& [key, at] : m.pairs) {
        const char32_t b = static_cast<char32_t>(key & 0x1FFFFF);
        for (std::size_t k = 0; k < n; ++k) {
            const float v = raw[at + k];
            m.values[at + k] = (v == MISSING ? letter_value(b, k) : v) + alphabet_cost(m, b, k);
        }
    }
    for (const auto& [b, at] : m.letters)
        for (std::size_t k = 0; k < n; ++k)
            m.values[at + k] = letter_value(b, k) + alphabet_cost(m, b, k);
    m.unknown.assign(n, UNSEEN_PAIR + UNSEEN_LETTER + static_cast<float>(OUTSIDE_ALPHABET));
}

Model read_model() {
    Model model;
    std::string_view text = letter_model_text();
    ScriptModel* current = nullptr;
    while (!text.empty()) {
        std::string_view line = next_line(text);
        const std::string_view kind = next_word(line);
        if (kind == "language") {
            const std::string_view code = next_word(line);
            const Script s = script_of_code(next_word(line));
            next_word(line);
            const double mean = std::strtod(std::string(next_word(line)).c_str(), nullptr);
            ScriptModel* m = model.find(s);
            if (!m) {
                m = &model.scripts.emplace_back();
                m->script = s;
            }
            m->means.push_back(mean);
            m->codes.emplace_back(code);
            model.languages.emplace_back(code);
        } else if (kind == "alphabet") {
            const std::string_view code = next_word(line);
            for (ScriptModel& sm : model.scripts) {
                for (std::size_t k = 0; k < sm.codes.size(); ++k) {
                    if (sm.codes[k] != code) continue;
                    for (std::string_view w = next_word(line); !w.empty(); w = next_word(line))
                        sm.alphabets[code_point(w)] |= std::uint64_t{1} << k;
                }
            }
        } else if (kind == "writes") {
            LanguageSet& set = model.written[std::string(next_word(line))];
            for (std::string_view w = next_word(line); !w.empty(); w = next_word(line))
                for (std::size_t k = 0; k < model.languages.size(); ++k)
                    if (model.languages[k] == w) set.set(k);
        } else if (kind == "compose") {
            const char32_t letter = code_point(next_word(line));
            const char32_t mark = code_point(next_word(line));
            model.compositions[std::uint64_t{letter} << 21 | mark] = code_point(next_word(line));
        } else if (kind == "fold") {
            const char32_t upper = code_point(next_word(line));
            model.folds[upper] = code_point(next_word(line));
        } else if (kind == "script") {
            current = model.find(script_of_code(next_word(line)));
        } else if ((kind == "letter" || kind == "pair") && current) {
            const char32_t a = code_point(next_word(line));
            const std::size_t at = current->values.size();
            if (kind == "letter") {
                current->letters.emplace(a, at);
            } else {
                const char32_t b = code_point(next_word(line));
                current->pairs.emplace(std::uint64_t{a} << 21 | b, at);
            }
            read_values(line, *current);
        }
    }
    for (ScriptModel& m : model.scripts) {
        resolve_rows(m);
        index_rows(m);
    }
    model.bmp_folds.resize(0x10000);
    for (char32_t c = 0; c < 0x10000; ++c) model.bmp_folds[c] = c;
    for (const auto& [upper, lower] : model.folds)
        if (upper < 0x10000) model.bmp_folds[upper] = lower;
    return model;
}

const Model& model() {
    static const Model m = read_model();
    return m;
}

bool is_mark(GeneralCategory g) {
    return g == GeneralCategory::nonspacing_mark || g == GeneralCategory::spacing_mark ||
           g == GeneralCategory::enclosing_mark;
}

int global_language(const Model& m, const ScriptModel& s, std::size_t k) {
    for (std::size_t g = 0; g < m.languages.size(); ++g)
        if (m.languages[g] == s.codes[k]) return static_cast<int>(g);
    return -1;
}

// Whether the word at `start` follows a '%' and printf's flags, width and
// precision.
bool in_conversion(const char32_t* chars, std::size_t start) {
    std::size_t j = start;
    while (j > 0 && j + 6 > start &&
           (chars[j - 1] == '-' || chars[j - 1] == '+' || chars[j - 1] == '.' ||
            chars[j - 1] == '#' || chars[j - 1] == ' ' ||
            (chars[j - 1] >= '0' && chars[j - 1] <= '9')))
        --j;
    return j > 0 && chars[j - 1] == '%';
}

// Where a character stands in the words letter_fit scores.
enum class Place { own, foreign, glued, other };

// A character's category and script, looked up once per piece.
struct Class {
    GeneralCategory category;
    Script script;
};

Place place_of(const char32_t* chars, const Class* classes, std::size_t n, std::size_t i,
               Script own) {
    const char32_t c = chars[i];
    const GeneralCategory g = classes[i].category;
    if (g <= GeneralCategory::other_letter || is_mark(g)) {
        const Script s = classes[i].script;
        if (s == own || (s == Script::inherited && is_mark(g))) return Place::own;
        if (s == Script::common || s == Script::inherited) return Place::own;
        return Place::foreign;
    }
    // Signs beyond ASCII stuck to a letter are, as often as not, a letter misread.
    if (c > 0x7F && g != GeneralCategory::space_separator && g < GeneralCategory::control) {
        const auto letter_at = [&](std::size_t j) {
            return classes[j].category <= GeneralCategory::other_letter;
        };
        if ((i > 0 && letter_at(i - 1)) || (i + 1 < n && letter_at(i + 1))) return Place::glued;
    }
    return Place::other;
}

// The marks languages quote with beyond ASCII; German and Polish open with
// low marks, which Unicode counts as opening punctuation.
bool low_quotation_mark(char32_t c) { return c == U'\u201A' || c == U'\u201E'; }

bool is_quotation_mark(char32_t c, GeneralCategory g) {
    return g == GeneralCategory::initial_punctuation || g == GeneralCategory::final_punctuation ||
           low_quotation_mark(c);
}

// Quotation marks that open and close words of the piece ("„staff”",
// "»nfs«") hug the words they quote: the letters beside them are no misread
// byte. A mark alone against a word is as often a letter of another page
// ("Les ‚tiquettes", "dat’."), so only marks that open and close count; the
// low marks only open.
void release_quotation_marks(const char32_t* chars, const Class* classes, std::size_t n,
                             std::vector<Place>& places) {
    const auto letter_at = [&](std::size_t j) {
        return classes[j].category <= GeneralCategory::other_letter;
    };
    const auto apart = [&](std::size_t j) {  // a space, an edge or ASCII punctuation
        return j >= n || chars[j] == U' ' ||
               (chars[j] < 0x80 && !letter_at(j) && !(chars[j] >= U'0' && chars[j] <= U'9'));
    };
    enum Side { none = 0, opening = 1, closing = 2 };
    const auto side_of = [&](std::size_t i) {
        if (places[i] != Place::glued || !is_quotation_mark(chars[i], classes[i].category))
            return none;
        const bool after_letter = i > 0 && letter_at(i - 1);
        const bool before_letter = i + 1 < n && letter_at(i + 1);
        if (before_letter && !after_letter && (i == 0 || apart(i - 1))) return opening;
        if (!low_quotation_mark(chars[i]) && after_letter && !before_letter && apart(i + 1))
            return closing;
        return none;
    };
    int sides = none;
    for (std::size_t i = 0; i < n; ++i) sides |= side_of(i);
    if (sides != (opening | closing)) return;
    for (std::size_t i = 0; i < n; ++i)
        if (side_of(i) != none) places[i] = Place::other;
}

// The letters of one script in a piece.
struct ScriptCount {
    Script script;
    std::size_t letters;
};

}  // namespace

struct LetterRoom::Parts {
    std::u32string composed;
    std::vector<Class> class_of;
    std::vector<ScriptCount> counts;
    std::vector<double> sums;
    std::vector<Place> places;
};

LetterRoom::LetterRoom() : parts_(std::make_unique<Parts>()) {}
LetterRoom::~LetterRoom() = default;
LetterRoom::LetterRoom(LetterRoom&&) noexcept = default;
LetterRoom& LetterRoom::operator=(LetterRoom&&) noexcept = default;

// The fit of the words of one modelled script among chars[0..n). `beside`:
// the script is not the piece's own, whose fit has weighed the rest.
std::optional<LetterFit> fit_of_script(const Model& m, const ScriptModel* sm, Script own,
                                       const char32_t* chars, const Class* classes, std::size_t n,
                                       bool beside, LetterRoom::Parts& room) {
    const std::size_t languages = sm->languages();
    std::vector<double>& sums = room.sums;
    sums.assign(languages, 0.0);
    std::size_t pairs = 0;
    const auto fold = [&](char32_t c) {
        if (c < 0x10000) return m.bmp_folds[c];
        const auto it = m.folds.find(c);
        return it == m.folds.end() ? c : it->second;
    };
    // A letter its language does not write ("se č usata" is no Italian)
    // costs that language, whatever the pairs say (the locale data has few
    // of the little words of running text): the rows hold that cost.
    const auto add = [&](char32_t a, char32_t b) {
        ++pairs;
        const float* row = find_row(*sm, std::uint64_t{a} << 21 | b);
        if (!row) row = find_row(*sm, LETTER_KEY << 21 | b);
        if (!row) row = sm->unknown.data();
        for (std::size_t k = 0; k < languages; ++k) sums[k] += row[k];
    };
    const auto penalty = [&] {
        ++pairs;
        for (double& sum : sums) sum += UNSEEN_PAIR + UNSEEN_LETTER;
    };
    std::vector<Place>& places = room.places;
    if (places.size() < n) places.resize(n);
    for (std::size_t i = 0; i < n; ++i) places[i] = place_of(chars, classes, n, i, own);
    release_quotation_marks(chars, classes, n, places);
    std::size_t i = 0;
    while (i < n) {
        if (places[i] == Place::other) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t own_letters = 0, foreign = 0;
        for (; i < n && places[i] != Place::other; ++i) {
            own_letters += places[i] == Place::own && !is_mark(classes[i].category);
            foreign += places[i] == Place::foreign;
        }
        // The letters of printf's conversions ("%s", "%lu", "%-8.3f") are
        // no word.
        if (start > 0 && in_conversion(chars, start)) continue;
        // A word of another script (a Latin name in Cyrillic text) says
        // nothing of this one; a lone foreign letter or mark is a misread byte.
        if (own_letters == 0) {
            if (beside || (foreign >= 2 && foreign == i - start)) continue;
            for (std::size_t j = start; j < i; ++j) penalty();
            continue;
        }
        // A word of one letter says next to nothing of the pairs (the locale
        // data has few: Italian "è" is as rare there as Croatian "č" would
        // be): it counts as a pair as its language's text scores one, less
        // the cost of a letter outside the alphabet.
        if (own_letters == 1 && foreign == 0 && i - start == 1) {
            const char32_t c = fold(chars[start]);
            ++pairs;
            for (std::size_t k = 0; k < languages; ++k)
                sums[k] += static_cast<float>(sm->means[k]) + alphabet_cost(*sm, c, k);
            continue;
        }
        char32_t before = EDGE;
        for (std::size_t j = start; j < i; ++j) {
            if (places[j] != Place::own) {
                penalty();
                before = EDGE;
                continue;
            }
            // Combining marks (windows-1258 writes its tones so) ride on their letter.
            if (is_mark(classes[j].category)) continue;
            const char32_t c = fold(chars[j]);
            add(before, c);
            before = c;
        }
        if (before != EDGE) add(before, EDGE);
    }
    if (pairs == 0) return std::nullopt;
    // How typical the piece is: of the language where it is most typical.
    // Which language it is: the one most likely to have written it. (A
    // language whose own text is less predictable is not for that the more
    // likely writer of a piece: Italian read as Romanian would be.)
    double best = -1e30, likeliest = -1e30;
    std::size_t likeliest_k = 0;
    for (std::size_t k = 0; k < languages; ++k) {
        best = std::max(best, sums[k] / static_cast<double>(pairs) - sm->means[k]);
        if (sums[k] > likeliest) {
            likeliest = sums[k];
            likeliest_k = k;
        }
    }
    // (Every Latin alphabet of the model has a to z.)
    std::size_t foreign_letters = 0;
    for (std::size_t j = 0; j < n; ++j)
        if (chars[j] >= 0x80 && places[j] == Place::own && !is_mark(general_category(chars[j])) &&
            alphabet_cost(*sm, fold(chars[j]), likeliest_k) != 0.0f)
            ++foreign_letters;
    return LetterFit{best, pairs, global_language(m, *sm, likeliest_k), foreign_letters};
}

std::optional<LetterFit> letter_fit(const char32_t* raw, std::size_t raw_n, LetterRoom& room) {
    const Model& m = model();
    // Combining marks join the letter before them where a precomposed
    // letter is the pair ("ụ", which Italian does not write, not "u").
    std::u32string& composed = room.parts().composed;
    composed.clear();
    for (std::size_t i = 0; i < raw_n; ++i) {
        if (!composed.empty() && raw[i] >= 0x0300 && raw[i] <= 0x036F) {
            const auto it = m.compositions.find(std::uint64_t{composed.back()} << 21 | raw[i]);
            if (it != m.compositions.end()) {
                composed.back() = it->second;
                continue;
            }
        }
        composed += raw[i];
    }
    const char32_t* chars = composed.data();
    const std::size_t n = composed.size();
    std::vector<Class>& class_of = room.parts().class_of;
    if (class_of.size() < n) class_of.resize(n);
    const std::span<const UnicodeClass> unicode = unicode_classes();
    for (std::size_t i = 0; i < n; ++i) {
        const UnicodeClass& u = unicode[unicode_class_index(chars[i])];
        class_of[i] =
            Class{static_cast<GeneralCategory>(u.category), static_cast<Script>(u.script)};
    }
    const Class* classes = class_of.data();
    // The script most letters are of; none when that one is not modelled.
    // The letters of each script met; a piece has few scripts.
    std::vector<ScriptCount>& counts = room.parts().counts;
    counts.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (chars[i] < 0x80) {
            if (!((chars[i] | 0x20) >= 'a' && (chars[i] | 0x20) <= 'z')) continue;
        } else if (classes[i].category > GeneralCategory::other_letter) {
            continue;
        }
        const Script s = chars[i] < 0x80 ? Script::latin : classes[i].script;
        if (s == Script::common || s == Script::inherited) continue;
        auto it = std::find_if(counts.begin(), counts.end(),
                               [s](const ScriptCount& c) { return c.script == s; });
        if (it == counts.end()) it = counts.insert(counts.end(), ScriptCount{s, 0});
        ++it->letters;
    }
    // Chinese, Japanese and Korean write Latin words among their characters,
    // which the judge's own rules weigh: no letter model speaks for them.
    std::size_t east_asian = 0;
    const ScriptCount* dominant = nullptr;
    for (const ScriptCount& c : counts) {
        if (c.script == Script::han || c.script == Script::hiragana ||
            c.script == Script::katakana || c.script == Script::hangul ||
            c.script == Script::bopomofo)
            east_asian += c.letters;
        if (!dominant || c.letters > dominant->letters) dominant = &c;
    }
    if (east_asian >= 2 || !dominant) return std::nullopt;
    const Script own = dominant->script;
    const ScriptModel* sm = m.find(own);
    if (!sm) return std::nullopt;
    std::optional<LetterFit> fit =
        fit_of_script(m, sm, own, chars, classes, n, false, room.parts());
    if (!fit) return std::nullopt;
    // The words of another modelled script fit its languages or not
    // ("postmaster ผฬณะน" is no Thai): the typicality is that of all words.
    double typical = fit->typicality * static_cast<double>(fit->pairs);
    std::size_t pairs = fit->pairs;
    for (const ScriptCount& c : counts) {
        if (c.script == own || c.letters < 2) continue;
        const ScriptModel* other = m.find(c.script);
        if (!other) continue;
        const std::optional<LetterFit> more =
            fit_of_script(m, other, c.script, chars, classes, n, true, room.parts());
        if (!more) continue;
        typical += more->typicality * static_cast<double>(more->pairs);
        pairs += more->pairs;
    }
    fit->typicality = typical / static_cast<double>(pairs);
    return fit;
}

std::optional<LanguageSet> languages_written_by(std::string_view encoding) {
    const Model& m = model();
    const auto it = m.written.find(std::string(encoding));
    if (it == m.written.end()) return std::nullopt;
    return it->second;
}

}  // namespace velmorat::text
