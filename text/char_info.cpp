/*
 * Turns a code point into the properties the judge works with, mostly by table lookup.
 * make_class_infos derives one CharInfo per Unicode class and marks the classes whose members
 * differ, and by_code_point then corrects single characters of these. On first use info_tables
 * builds a flat table of the results for the code points below 0x10000, with a byte of sight bits
 * for each, and keeps it. char_info and char_infos read from it and work out only higher code
 * points at the call.
 */
#include "text/char_info.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "tables/unicode_data.h"

namespace velmorat::text {
namespace {

// Here cp matters only for the few characters whose kind departs from their category's.
// make_class_infos passes a space, which matches none of those tests, and so gets the category's
// plain kind: control gives breaking, and TAB becomes space only when by_code_point asks again
// with cp 0x09.
CharKind kind_of(GeneralCategory gc, char32_t cp) {
    using G = GeneralCategory;
    switch (gc) {
        case G::uppercase_letter:
        case G::lowercase_letter:
        case G::titlecase_letter:
        case G::modifier_letter:
        case G::other_letter:
            return CharKind::letter;
        case G::nonspacing_mark:
        case G::spacing_mark:
        case G::enclosing_mark:
            return CharKind::mark;
        case G::decimal_number:
            return CharKind::digit;
        case G::letter_number:
        case G::other_number:
            return CharKind::number;
        case G::connector_punctuation:
        case G::dash_punctuation:
        case G::other_punctuation:
            return (cp == U'¿' || cp == U'¡') ? CharKind::opening : CharKind::punctuation;
        case G::open_punctuation:
        case G::initial_punctuation:
            return CharKind::opening;
        case G::close_punctuation:
        case G::final_punctuation:
            return CharKind::closing;
        case G::math_symbol:
        case G::currency_symbol:
        case G::modifier_symbol:
        case G::other_symbol:
            return cp == U'\uFFFD' ? CharKind::breaking : CharKind::symbol;
        case G::space_separator:
            return CharKind::space;
        case G::line_separator:
        case G::paragraph_separator:
            return CharKind::line_end;
        case G::control:
            if (cp == U'\t') return CharKind::space;
            if (cp == U'\r' || cp == U'\n') return CharKind::line_end;
            return CharKind::breaking;
        case G::format:
            return (cp == 0x200C || cp == 0x200D) ? CharKind::joiner : CharKind::format;
        case G::surrogate:
        case G::private_use:
        case G::unassigned:
            return CharKind::breaking;
    }
    return CharKind::breaking;
}

Family family_of(Script s) {
    switch (s) {
        case Script::unknown:
        case Script::common:
        case Script::inherited:
            return Family::none;
        case Script::latin:
            return Family::latin;
        case Script::han:
            return Family::han;
        case Script::hiragana:
        case Script::katakana:
            return Family::kana;
        case Script::hangul:
            return Family::hangul;
        case Script::bopomofo:
            return Family::bopomofo;
        default:
            return Family::other;
    }
}

// Hangul is left out because Korean puts spaces between words.
bool unspaced(Script s) {
    switch (s) {
        case Script::han:
        case Script::hiragana:
        case Script::katakana:
        case Script::bopomofo:
        case Script::thai:
        case Script::lao:
        case Script::khmer:
        case Script::myanmar:
        case Script::tibetan:
        case Script::javanese:
        case Script::balinese:
        case Script::yi:
            return true;
        default:
            return false;
    }
}

// Punctuation that stands inside words.
constexpr char32_t WORD_GLUE_CHARS[] = {
    U'\'',     U'-',
    U'.',      U'_',
    U'\u2019',             // right single quotation mark, the typographic apostrophe
    U'\u00B4',             // acute accent, typed for one where the keyboard has no ' ("menu´s")
    U'\u00B7',             // middle dot (Catalan l·l)
    U'\u2010',             // hyphen
    U'\u05F3', U'\u05F4',  // Hebrew geresh and gershayim
    U'\u055A', U'\u055B',
    U'\u055C', U'\u055E',  // Armenian apostrophe, emphasis, exclamation, question marks
};

bool word_glue(char32_t cp) {
    return std::find(std::begin(WORD_GLUE_CHARS), std::end(WORD_GLUE_CHARS), cp) !=
           std::end(WORD_GLUE_CHARS);
}

// A Common or Inherited letter or mark that Script_Extensions gives to a few
// scripts: one family where they are all of one (the prolonged sound mark of
// kana), else none, flagged SHARED so that its neighbours are checked.
Family shared_family(const UnicodeClass& c, std::uint8_t& flags, std::uint8_t& script) {
    const ScriptSet& ext = class_extensions(c);
    // A set that still names Common or Inherited narrows nothing down, so the character joins any
    // script and is not flagged.
    if (ext.contains(Script::common) || ext.contains(Script::inherited)) return Family::none;
    Family family = Family::none;
    for (int i = 0; i < SCRIPT_COUNT; ++i) {
        if (!ext.contains(static_cast<Script>(i))) continue;
        const Family f = family_of(static_cast<Script>(i));
        // Hiragana and katakana both map to kana, so a mark of these two keeps that family and the
        // script number met first. Two scripts that map to other count as different although their
        // families are equal: a mark of Arabic and Syriac ends as none with SHARED set. A single
        // script of that group passes, and `script` tells which it is.
        if (family == Family::none) {
            family = f;
            script = static_cast<std::uint8_t>(i);
        } else if (f != family || f == Family::other) {
            flags |= SHARED;
            return Family::none;
        }
    }
    return family;
}

// Code points whose kind or flags differ from the rest of their class (and
// the word glue beyond ASCII).
constexpr char32_t SPECIAL[] = {U'¿', U'¡', 0x200C, 0x200D, 0xFFFD};

// One CharInfo per Unicode class, less what depends on the code point itself
// (ASCII, the few special characters), which char_info adds.
std::vector<CharInfo> make_class_infos() {
    std::vector<CharInfo> infos;
    for (const UnicodeClass& c : unicode_classes()) {
        const auto gc = static_cast<GeneralCategory>(c.category);
        CharInfo info{kind_of(gc, 0x20),
                      Family::none,
                      c.script,
                      0,
                      c.frequent,
                      static_cast<std::uint16_t>(infos.size()),
                      false};
        if (info.kind == CharKind::letter || info.kind == CharKind::mark) {
            info.family = family_of(static_cast<Script>(c.script));
            if (info.family == Family::none)
                info.family = shared_family(c, info.flags, info.script);
            // Must follow shared_family, which may have put a real script in place of Common: the
            // prolonged sound mark is unspaced only through the kana script it gets there.
            if (unspaced(static_cast<Script>(info.script))) info.flags |= UNSPACED;
        }
        if (gc == GeneralCategory::uppercase_letter || gc == GeneralCategory::titlecase_letter) {
            info.flags |= UPPER;
        }
        if (gc == GeneralCategory::lowercase_letter) info.flags |= LOWER;
        // The family has to be settled first: a modifier letter with a family is an ordinary
        // letter here, while one without, such as U+02BC, is taken for an accent until
        // by_code_point clears the bit.
        if (gc == GeneralCategory::modifier_symbol ||
            (gc == GeneralCategory::modifier_letter && info.family == Family::none)) {
            info.flags |= MODIFIER;
        }
        infos.push_back(info);
    }
    // Unless its class is marked, a character that by_code_point treats apart gets the plain class
    // info. ASCII needs no mark, as InfoTables sends everything below 0x80 there anyway.
    for (char32_t cp : SPECIAL) infos[unicode_class_index(cp)].by_code_point = true;
    for (char32_t cp : WORD_GLUE_CHARS)
        if (cp >= 0x80) infos[unicode_class_index(cp)].by_code_point = true;
    // This marks whole classes, so their other members go through by_code_point too and come out
    // unchanged, since each of its changes tests cp itself.
    for (char32_t cp = 0xFF61; cp <= 0xFF9F; ++cp)
        infos[unicode_class_index(cp)].by_code_point = true;
    infos[unicode_class_index(0x02BB)].by_code_point = true;
    infos[unicode_class_index(0x02BC)].by_code_point = true;
    return infos;
}

bool special(char32_t cp) {
    return cp < 0x80 || cp == U'¿' || cp == U'¡' || cp == 0x200C || cp == 0x200D || cp == 0xFFFD ||
           word_glue(cp);
}

}  // namespace

// unicode_class can index unicode_classes() because make_class_infos numbers the infos in the
// order of that list.
bool used_with(const CharInfo& shared, std::uint8_t script) {
    return class_extensions(unicode_classes()[shared.unicode_class])
        .contains(static_cast<Script>(script));
}

namespace {

CharInfo by_code_point(const std::vector<CharInfo>& infos, char32_t cp) {
    const std::uint16_t index = unicode_class_index(cp);
    CharInfo info = infos[index];
    if (special(cp)) {
        info.kind = kind_of(static_cast<GeneralCategory>(unicode_classes()[index].category), cp);
        if (cp < 0x80) info.flags |= ASCII;
        if (word_glue(cp)) info.flags |= WORD_GLUE;
    }
    if (cp >= 0xFF61 && cp <= 0xFF9F) info.flags |= HALFWIDTH;
    // The modifier letter apostrophes of Ukrainian and Hawaiian are letters;
    // an acute accent inside a word is an apostrophe.
    if (cp == 0x02BB || cp == 0x02BC || cp == 0x00B4)
        info.flags &= static_cast<std::uint8_t>(~MODIFIER);
    return info;
}

// Every code point of the Basic Multilingual Plane has its info ready: the
// judge looks up each character of every decoder's runs.
constexpr char32_t FLAT_END = 0x10000;

// The bits add up: 'A' gives 8 + 2 = 10, '7' gives 8 + 1 = 9, a Han letter 4 and NUL 8 + 16 = 24.
// A bopomofo letter counts as SIGHT_LETTER, and a digit beyond ASCII gives 0.
std::uint8_t sight_of(const CharInfo& info) {
    std::uint8_t s = (info.flags & ASCII) ? SIGHT_ASCII : 0;
    if (info.kind == CharKind::breaking) s |= SIGHT_BREAKING;
    if (info.kind == CharKind::letter) {
        const bool cjk = info.family == Family::han || info.family == Family::kana ||
                         info.family == Family::hangul;
        s |= cjk ? SIGHT_CJK : SIGHT_LETTER;
    }
    // (A combining mark may count as a letter of evidence: on a Latin letter.)
    if (info.kind == CharKind::mark) s |= SIGHT_LETTER;
    if (info.kind == CharKind::digit && (info.flags & ASCII)) s |= SIGHT_DIGIT;
    return s;
}

// by_class is filled by its initializer before the constructor body reads it. flat and sights grow
// together, one entry per code point in ascending order, so that cp itself is the index.
struct InfoTables {
    std::vector<CharInfo> by_class = make_class_infos();
    std::vector<CharInfo> flat;
    std::vector<std::uint8_t> sights;
    InfoTables() {
        flat.reserve(FLAT_END);
        sights.reserve(FLAT_END);
        for (char32_t cp = 0; cp < FLAT_END; ++cp) {
            const CharInfo& info = by_class[unicode_class_index(cp)];
            flat.push_back(cp < 0x80 || info.by_code_point ? by_code_point(by_class, cp) : info);
            sights.push_back(sight_of(flat.back()));
        }
    }

    // A marked class may have members up here as well; by_code_point returns their class info as
    // it is, because the characters it changes all lie below FLAT_END.
    CharInfo beyond_flat(char32_t cp) const {
        const CharInfo& info = by_class[unicode_class_index(cp)];
        return info.by_code_point ? by_code_point(by_class, cp) : info;
    }
};

// Built by the first caller, while other threads that arrive meanwhile wait; being const
// afterwards, the tables are read without a lock.
const InfoTables& info_tables() {
    static const InfoTables tables;
    return tables;
}

}  // namespace

CharInfo char_info(char32_t cp) {
    const InfoTables& tables = info_tables();
    return cp < FLAT_END ? tables.flat[cp] : tables.beyond_flat(cp);
}

// `out` must have room for n entries.
void char_infos(const char32_t* chars, std::size_t n, CharInfo* out) {
    const InfoTables& tables = info_tables();
    const CharInfo* flat = tables.flat.data();
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t cp = chars[i];
        out[i] = cp < FLAT_END ? flat[cp] : tables.beyond_flat(cp);
    }
}

}  // namespace velmorat::text

namespace velmorat::text {

// The table ends at 0xFFFF, so a caller must take higher code points to char_sight instead.
const std::uint8_t* bmp_sights() { return info_tables().sights.data(); }

std::uint8_t char_sight(char32_t cp) { return sight_of(char_info(cp)); }

}  // namespace velmorat::text
