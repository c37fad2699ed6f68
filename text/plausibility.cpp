#include "text/plausibility.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "tables/unicode_format.h"
#include "text/judge.h"
#include "text/letter_model.h"
#include "text/orthography.h"
#include "text/policy.h"

namespace velmorat::text {
namespace {

struct Counts {
    std::size_t letters = 0, marks = 0, digits = 0, spaces = 0, line_ends = 0, symbols = 0;
    std::size_t words = 0;                  // words of scripts written with spaces
    std::size_t long_words = 0;             // of more letters than words have
    std::size_t flips = 0;                  // a lowercase letter followed by an uppercase one
    std::size_t glued = 0;                  // a symbol, punctuation or foreign letter inside a word
    std::size_t lone_east_asian = 0;        // one Han, kana or Hangul between Latin letters
    std::size_t loose_lone_east_asian = 0;  // of those, beside no Latin word set against it
    std::size_t contacts = 0;               // a Latin letter right against Han, kana or Hangul
    std::size_t loose_contacts = 0;   // of those, of a Latin word not set so (set_against_cjk)
    std::size_t rare_east_asian = 0;  // Han or Hangul beyond the first levels
    std::size_t latin = 0, latin_beyond_ascii = 0, other = 0;
    std::size_t han = 0, han_gb = 0, han_big5 = 0, han_jis = 0, han_ksx = 0, han_common = 0;
    std::size_t kana = 0, halfwidth = 0, hangul = 0, hangul_ksx = 0;
    std::size_t spaces_between_han = 0;
    std::size_t cased = 0, upper = 0;
    std::size_t lonely = 0;          // one-letter words of a script other than Latin
    std::size_t unmatched = 0;       // brackets and braces without their other half
    std::size_t foreign_digits = 0;  // digits of a script, apart from Latin letters
};

bool is_word_char(const CharInfo& c) {
    return c.kind == CharKind::letter || c.kind == CharKind::mark || c.kind == CharKind::joiner;
}

bool east_asian(const CharInfo& c) {
    return c.family == Family::han || c.family == Family::kana || c.family == Family::hangul;
}

bool letter_or_mark(const CharInfo& c) {
    return c.kind == CharKind::letter || c.kind == CharKind::mark;
}

bool by_letter_any(const CharInfo* before, const CharInfo* after) {
    return (before && before->kind == CharKind::letter) ||
           (after && after->kind == CharKind::letter);
}

bool cased(const CharInfo& c) { return (c.flags & (UPPER | LOWER)) != 0; }

// Brackets and braces that close none or are closed by none, right against a
// letter: where national EBCDIC and 7-bit pages put their letters
// ("L']quivalent", "indiqu].", "{ndern"), and where a Chinese page reads the
// Japanese long vowel mark ("サ〖バ〖"), text has them in pairs.
std::size_t unmatched_brackets(const char32_t* chars, const CharInfo* info, std::size_t n) {
    constexpr std::u32string_view OPENERS = U"[{〖【〔「『", CLOSERS = U"]}〗】〕」』";
    constexpr std::size_t KINDS = OPENERS.size();
    const auto by_letter = [&](std::size_t i) {
        return (i > 0 && info[i - 1].kind == CharKind::letter) ||
               (i + 1 < n && info[i + 1].kind == CharKind::letter);
    };
    // How many of each kind are open, and how many opened against a letter.
    std::size_t open[KINDS] = {}, by_letters[KINDS] = {}, unmatched = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = chars[i];
        if (info[i].kind != CharKind::opening && info[i].kind != CharKind::closing) continue;
        if (const std::size_t kind = OPENERS.find(c); kind != std::u32string_view::npos) {
            ++open[kind];
            by_letters[kind] += by_letter(i);
        } else if (const std::size_t closes = CLOSERS.find(c);
                   closes == std::u32string_view::npos) {
            continue;
        } else if (open[closes] > 0) {
            --open[closes];
        } else {
            unmatched += by_letter(i);
        }
    }
    for (std::size_t kind = 0; kind < KINDS; ++kind)
        unmatched += std::min(open[kind], by_letters[kind]);
    return unmatched;
}

// A grave accent that opens what an apostrophe closes is how programs have
// long quoted in their messages ("`%s': no such file", "运行 `svnlook help'").
bool opens_a_quote(const char32_t* chars, std::size_t n, std::size_t i) {
    constexpr std::size_t QUOTE_REACH = 64;
    if (chars[i] != U'`') return false;
    for (std::size_t j = i + 1; j < n && j - i <= QUOTE_REACH; ++j)
        if (chars[j] == U'\'') return true;
    return false;
}

// Whether the Latin word that ends at `last` (begins at `first`) is one
// that Chinese and Japanese text sets against its characters: three letters
// or more, or two capitals.
bool set_against_cjk(const CharInfo* info, std::size_t first, std::size_t last) {
    const std::size_t letters = last - first + 1;
    const bool capitals = (info[first].flags & UPPER) && (info[last].flags & UPPER);
    return letters >= 3 || (letters == 2 && capitals);
}

bool latin_letter_at(const CharInfo* info, std::size_t n, std::size_t j) {
    return j < n && info[j].kind == CharKind::letter && info[j].family == Family::latin;
}

bool latin_word_ends(const CharInfo* info, std::size_t last) {
    std::size_t first = last;
    while (first > 0 && latin_letter_at(info, last + 1, first - 1)) --first;
    return set_against_cjk(info, first, last);
}

bool latin_word_begins(const CharInfo* info, std::size_t n, std::size_t first) {
    std::size_t last = first;
    while (latin_letter_at(info, n, last + 1)) ++last;
    return set_against_cjk(info, first, last);
}

bool ascii_lower(const CharInfo& c) { return (c.flags & ASCII) && (c.flags & LOWER); }

bool technical_sign(char32_t c) {
    return std::u32string_view(U"=./_@:-+&%").find(c) != std::u32string_view::npos;
}

Counts count(const char32_t* chars, const CharInfo* info, std::size_t n) {
    Counts k;
    std::size_t word_length = 0;
    bool word_ascii = true;  // identifiers run long: "ActivationContextStackPointer"
    bool last_lower = false;
    for (std::size_t i = 0; i < n; ++i) {
        const CharInfo& c = info[i];
        const bool spaced_letter = c.kind == CharKind::letter && !(c.flags & UNSPACED);
        if (spaced_letter) {
            if (word_length == 0) {
                ++k.words;
                word_ascii = true;
            }
            ++word_length;
            word_ascii = word_ascii && (c.flags & ASCII);
        } else if (!is_word_char(c) && !(c.flags & WORD_GLUE)) {
            if (word_length > LONG_WORD && !word_ascii) ++k.long_words;
            word_length = 0;
        }
        const CharInfo* before = i > 0 ? &info[i - 1] : nullptr;
        const CharInfo* after = i + 1 < n ? &info[i + 1] : nullptr;
        const bool inside =
            before && after && before->kind == CharKind::letter && after->kind == CharKind::letter;
        // One misread byte inside a word: a digit of a script, an invisible
        // sign, a letter of another script.
        // (Chinese and Japanese set digits right among their characters, and
        // programs name themselves so in ASCII: "md5sum", "x86", "utf8".)
        if (inside && c.kind == CharKind::digit && !(before->flags & UNSPACED) &&
            !(after->flags & UNSPACED) &&
            !((c.flags & ASCII) && ascii_lower(*before) && ascii_lower(*after)))
            ++k.glued;
        if (c.kind == CharKind::number && !(c.flags & ASCII) && by_letter_any(before, after)) {
            ++k.glued;  // "aþ²lamad²": superscripts and fractions are misread letters
        }
        if (inside && c.kind == CharKind::format && !(c.flags & ASCII)) ++k.glued;
        const bool by_letter = (before && before->kind == CharKind::letter) ||
                               (after && after->kind == CharKind::letter);
        const bool by_latin = (before && before->family == Family::latin) ||
                              (after && after->family == Family::latin);
        if (c.kind == CharKind::digit && !(c.flags & ASCII))
            ++(by_latin ? k.glued : k.foreign_digits);
        if ((c.flags & MODIFIER) && by_letter && !opens_a_quote(chars, n, i)) ++k.glued;
        if (c.kind == CharKind::letter && c.family != Family::latin && c.family != Family::none &&
            !east_asian(c) && !(before && letter_or_mark(*before)) &&
            !(after && letter_or_mark(*after))) {
            ++k.lonely;  // one letter of another script among Latin words
        }
        // A capital beyond ASCII standing alone after a word in small
        // letters is a misread sign: "Copyright İ 2022" (but "À propos",
        // and the rows of a table of letters, "C1 Á LATIN CAPITAL").
        if (c.kind == CharKind::letter && c.family == Family::latin && (c.flags & UPPER) &&
            !(c.flags & ASCII) && !(after && letter_or_mark(*after)) && i >= 2 &&
            info[i - 1].kind == CharKind::space && (info[i - 2].flags & LOWER))
            ++k.lonely;
        if (c.kind == CharKind::letter && east_asian(c) && !(before && east_asian(*before)) &&
            !(after && east_asian(*after)) &&
            ((before && before->family == Family::latin) ||
             (after && after->family == Family::latin))) {
            ++k.lone_east_asian;
            // ("是NIST和": a word of one character before a Latin word.)
            const bool beside_a_word =
                (before && before->family == Family::latin && latin_word_ends(info, i - 1)) ||
                (after && after->family == Family::latin && latin_word_begins(info, n, i + 1));
            k.loose_lone_east_asian += !beside_a_word;
        }
        if (c.kind == CharKind::letter && before && before->kind == CharKind::letter &&
            ((east_asian(c) && before->family == Family::latin) ||
             (c.family == Family::latin && east_asian(*before)))) {
            ++k.contacts;
            const bool word =
                east_asian(c) ? latin_word_ends(info, i - 1) : latin_word_begins(info, n, i);
            k.loose_contacts += !word;
        }
        if (cased(c)) {
            ++k.cased;
            if (c.flags & UPPER) ++k.upper;
        }
        switch (c.kind) {
            case CharKind::letter:
                ++k.letters;
                // (CamelCase of ASCII letters is an identifier: "IsTextUnicode".)
                if ((c.flags & UPPER) && last_lower &&
                    !((c.flags & ASCII) && before && (before->flags & ASCII)))
                    ++k.flips;
                // Capitals run into small letters: "ÉWVt" (but "PCs", "URLs").
                if ((c.flags & LOWER) && before && after && (before->flags & UPPER) && i >= 2 &&
                    (info[i - 2].flags & UPPER) && after->kind == CharKind::letter) {
                    ++k.flips;
                }
                last_lower = (c.flags & LOWER) != 0;
                switch (c.family) {
                    case Family::latin:
                        ++k.latin;
                        if (!(c.flags & ASCII)) ++k.latin_beyond_ascii;
                        break;
                    case Family::han:
                        ++k.han;
                        if (c.frequent == 0) ++k.rare_east_asian;
                        if (c.frequent & FREQUENT_GB2312) ++k.han_gb;
                        if (c.frequent & FREQUENT_BIG5) ++k.han_big5;
                        if (c.frequent & FREQUENT_JIS) ++k.han_jis;
                        if (c.frequent & FREQUENT_KSX_HANJA) ++k.han_ksx;
                        if (c.frequent & FREQUENT_COMMON_HAN) ++k.han_common;
                        break;
                    case Family::kana:
                        ++k.kana;
                        if (c.flags & HALFWIDTH) ++k.halfwidth;
                        break;
                    case Family::hangul:
                        ++k.hangul;
                        if (c.frequent & FREQUENT_KSX_HANGUL) {
                            ++k.hangul_ksx;
                        } else {
                            ++k.rare_east_asian;
                        }
                        break;
                    default:
                        ++k.other;
                        break;
                }
                continue;
            case CharKind::mark:
            case CharKind::joiner:
                ++k.marks;
                continue;
            case CharKind::digit:
                ++k.digits;
                break;
            case CharKind::space:
                ++k.spaces;
                // No-break spaces stand between words, not inside one ("f\u00A0r").
                if (chars[i] == 0xA0 && i > 0 && i + 1 < n &&
                    info[i - 1].kind == CharKind::letter && info[i + 1].kind == CharKind::letter)
                    ++k.glued;
                if (i > 0 && i + 1 < n && info[i - 1].family == Family::han &&
                    info[i + 1].family == Family::han) {
                    ++k.spaces_between_han;
                }
                break;
            case CharKind::line_end:
                ++k.line_ends;
                break;
            case CharKind::symbol:
            case CharKind::punctuation:
            case CharKind::opening:
            case CharKind::closing:
                if (c.kind == CharKind::symbol) ++k.symbols;
                // These ASCII signs after ASCII letters are technical text, not a
                // misread byte: "--size=N", "ld.so", "bug@gnu.org", "a/b". (The
                // brackets, bars, hash and tilde are where national 7-bit and
                // EBCDIC pages put their letters: "d}rfen" is "dürfen" misread,
                // "EINH#NGEN" "EINHÄNGEN".)
                if (!(c.flags & WORD_GLUE) && i > 0 && i + 1 < n &&
                    info[i - 1].kind == CharKind::letter && info[i + 1].kind == CharKind::letter &&
                    !(info[i - 1].flags & UNSPACED) && !(info[i + 1].flags & UNSPACED) &&
                    !((c.flags & ASCII) && (info[i - 1].flags & ASCII) &&
                      technical_sign(chars[i]))) {
                    ++k.glued;
                }
                break;
            default:
                break;
        }
        last_lower = false;
    }
    if (word_length > LONG_WORD && !word_ascii) ++k.long_words;
    k.unmatched = unmatched_brackets(chars, info, n);
    return k;
}

// 0 at or below `low`, 1 at or above `high`, linear between.
double ramp(double x, double low, double high) {
    if (x <= low) return 0.0;
    if (x >= high) return 1.0;
    return (x - low) / (high - low);
}

double share(std::size_t part, std::size_t whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

// East Asian text: nearly all of its characters are of the first levels of
// the national standards, and Korean and Chinese differ in their spacing.
double east_asian_factor(const Counts& k) {
    const std::size_t cjk = k.han + k.kana + k.hangul;
    if (cjk < 2) return 1.0;
    double good = 0.0, factor = 1.0;
    if (k.hangul > 0) {
        good = static_cast<double>(k.hangul_ksx) + 0.5 * static_cast<double>(k.han_ksx);
        // Korean is written with spaces, with few hanja if any.
        factor *= 1.0 - 0.6 * ramp(share(k.han, cjk), 0.2, 0.6);
        if (k.hangul >= 8) {
            factor *= 1.0 - 0.6 * ramp(share(k.hangul, k.spaces + 1), 8.0, 20.0);
        }
    } else if (k.kana > 0) {
        good = static_cast<double>(k.kana - k.halfwidth) + 0.5 * static_cast<double>(k.halfwidth) +
               static_cast<double>(std::min(k.han_jis, k.han_common));
    } else {
        // Simplified or traditional, not both.
        good = static_cast<double>(std::max(k.han_gb, k.han_big5));
        // Misread bytes fall on a level's characters about evenly; text
        // keeps to the common few (a fifth of a level against nine in ten).
        factor *= ramp(share(k.han_common, k.han), 0.5, 0.8);
        // Chinese puts no spaces between its characters.
        // (but translations set spaces round words now and then).
        factor *= 1.0 - 0.5 * ramp(share(k.spaces_between_han, k.han), 0.1, 0.4);
    }
    return factor * ramp(good / static_cast<double>(cjk), 0.7, 0.97);
}

// Words whose letter pairs no modelled language has are misread bytes; among
// readings that all fit, the closer fit weighs more.
double letter_fit_factor(const char32_t* chars, std::size_t n, double capitals, int* language,
                         LetterRoom& letters) {
    const std::optional<LetterFit> fit = letter_fit(chars, n, letters);
    // Mostly capitals: now and then real (a heading, a message), more often a
    // page whose cases lie the other way round (KOI8-R and windows-1251). Where
    // the capitals spell words of the language, they are the heading.
    const double capitals_factor = [&] {
        const double spelt = fit ? ramp(fit->typicality, CAPS_FIT_LOW, CAPS_FIT_HIGH) : 0.0;
        return 1.0 - 0.1 * capitals * (1.0 - spelt);
    }();
    if (!fit) return capitals_factor;
    if (language) *language = fit->language;
    // A letter the language does not write is a misread byte as surely as a
    // sign inside a word: "output č generata", "output Þ generata" are no
    // Italian, however well the rest fits.
    const double units = static_cast<double>(fit->pairs) / 5.0 + 1.0;
    return capitals_factor *
           (1.0 - ramp(static_cast<double>(fit->foreign_letters) / units, 0.0, 0.5)) /
           (1.0 + std::exp(-(fit->typicality - FIT_MIDPOINT) * FIT_SLOPE));
}

// The few counts that the first factors and the evidence rest on, in a pass
// without branches.
struct FirstCounts {
    std::size_t letters = 0, marks = 0, shown = 0, symbols = 0, cjk = 0;
    std::size_t latin = 0, latin_beyond_ascii = 0;
    std::size_t latin_marks = 0;  // combining marks on Latin letters
    std::size_t ascii_digits = 0;
};

// The signs of programs' notations: "C++", "GPLv3+", "<file>", "$HOME",
// "$ ls", "^D", "a | b". (A plus sign only where it ends a word: UTF-7's
// shifts, read as ASCII, put one between letters, "l+IBk-option".)
bool notation(const char32_t* chars, const CharInfo* info, std::size_t n, std::size_t i) {
    constexpr std::size_t ANGLE_REACH = 32;
    const auto kind_at = [&](std::size_t j) { return j < n ? info[j].kind : CharKind::space; };
    const auto word_at = [&](std::size_t j) {
        return kind_at(j) == CharKind::letter || kind_at(j) == CharKind::digit;
    };
    switch (chars[i]) {
        case U'+':
            return i > 0 && (word_at(i - 1) || chars[i - 1] == U'+') && !word_at(i + 1) &&
                   !(i + 1 < n && chars[i + 1] == U'-');
        case U'<':
            for (std::size_t j = i + 1; j < n && j - i <= ANGLE_REACH; ++j)
                if (chars[j] == U'>') return word_at(i + 1);
            return false;
        case U'>':
            for (std::size_t j = i; j-- > 0 && i - j <= ANGLE_REACH;)
                if (chars[j] == U'<') return i > 0 && word_at(i - 1);
            return false;
        case U'$':
            if (i == 0 && kind_at(1) == CharKind::space) return true;
            return !(i > 0 && word_at(i - 1)) && i + 1 < n && (info[i + 1].flags & ASCII) &&
                   (word_at(i + 1) || chars[i + 1] == U'{');
        case U'^':
            return i + 1 < n && chars[i + 1] >= U'A' && chars[i + 1] <= U'Z';
        case U'|':
            return i > 0 && kind_at(i - 1) == CharKind::space && kind_at(i + 1) == CharKind::space;
        default:
            return false;
    }
}

// An equals sign after an ASCII letter, before a letter, is how options and
// settings are written ("mode=mode", translated "--bytes=SỐ", "--sort=КЛЮЧ"),
// not a misread byte.
bool technical_glue(const char32_t* chars, const CharInfo* info, std::size_t n, std::size_t i) {
    return chars[i] == U'=' && i > 0 && i + 1 < n && info[i - 1].kind == CharKind::letter &&
           (info[i - 1].flags & ASCII) && info[i + 1].kind == CharKind::letter;
}

// Signs that text sets apart from its words ("Copyright © 2022", the rules
// of a table, "│ Flag │ Meaning │"), and those
// it sets by numbers ("20 °C", "± 5", "100 €"), where misread bytes glue
// theirs to letters or set them alone for a word ("non × la").
bool text_sign(const char32_t* chars, const CharInfo* info, std::size_t n, std::size_t i) {
    // (Of a table's rules only the upright ones stand among words.)
    constexpr std::u32string_view APART = U"©®™│┃║", BY_NUMBERS = U"°±§€£¥×";
    const bool apart = APART.find(chars[i]) != std::u32string_view::npos;
    if (!apart && BY_NUMBERS.find(chars[i]) == std::u32string_view::npos) return false;
    if (by_letter_any(i > 0 ? &info[i - 1] : nullptr, i + 1 < n ? &info[i + 1] : nullptr))
        return false;
    if (apart) return true;
    const auto digit_at = [&](std::size_t j) { return j < n && info[j].kind == CharKind::digit; };
    const auto space_at = [&](std::size_t j) { return j < n && info[j].kind == CharKind::space; };
    return (i > 0 && (digit_at(i - 1) || (i > 1 && space_at(i - 1) && digit_at(i - 2)))) ||
           digit_at(i + 1) || (space_at(i + 1) && digit_at(i + 2));
}

FirstCounts first_counts(const char32_t* chars, const CharInfo* info, std::size_t n) {
    std::size_t kinds[static_cast<std::size_t>(CharKind::breaking) + 1] = {};
    std::size_t cjk = 0, latin = 0, latin_beyond_ascii = 0, latin_marks = 0, technical = 0;
    std::size_t ascii_digits = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const CharInfo& c = info[i];
        ++kinds[static_cast<std::size_t>(c.kind)];
        // (Rare enough to be worth the branch.)
        if (c.kind == CharKind::symbol)
            technical += (c.flags & ASCII)
                             ? technical_glue(chars, info, n, i) || opens_a_quote(chars, n, i) ||
                                   notation(chars, info, n, i)
                             : text_sign(chars, info, n, i);
        latin_marks += c.kind == CharKind::mark && i > 0 && info[i - 1].family == Family::latin;
        const bool letter = c.kind == CharKind::letter;
        cjk += letter && east_asian(c);
        const bool latin_letter = letter && c.family == Family::latin;
        latin += latin_letter;
        latin_beyond_ascii += latin_letter && !(c.flags & ASCII);
        ascii_digits += c.kind == CharKind::digit && (c.flags & ASCII);
    }
    const auto of = [&](CharKind k) { return kinds[static_cast<std::size_t>(k)]; };
    return FirstCounts{of(CharKind::letter),
                       of(CharKind::mark) + of(CharKind::joiner),
                       n - of(CharKind::space) - of(CharKind::line_end),
                       of(CharKind::symbol) - technical,
                       cjk,
                       latin,
                       latin_beyond_ascii,
                       latin_marks,
                       ascii_digits};
}

// The score is a product of factors none above 1, the evidence last: once
// the product so far times the evidence falls below `floor`, so does the
// score (a product of doubles never grows by a factor of at most 1).
// `kept_only` stops there with 0.
double score_of(const char32_t* chars, const CharInfo* info, std::size_t n, int* language,
                bool kept_only, double floor, LetterRoom& letters) {
    const FirstCounts f = first_counts(chars, info, n);
    if (f.letters == 0 || f.shown == 0) return 0.0;
    // (A combining mark on a Latin letter is a letter of its own: windows-1258
    // writes Vietnamese tones so, and its readings are not the poorer for it.)
    // Among ASCII letters numbers are text too ("ISO 8859-8", "Linux 2.6.0",
    // a table's "252 170 AA"); among other letters digits are as likely
    // misread bytes.
    const std::size_t numbers =
        f.latin == f.letters && f.latin_beyond_ascii == 0 ? f.ascii_digits : 0;
    const double evidence =
        evidence_factor(2 * (f.letters + f.latin_marks - f.cjk) + numbers, f.cjk);
    // (Three or more of Han, kana and Hangul weigh double here too: each says
    // as much as a Latin word's letters, "1000 である。".)
    const std::size_t cjk_again = f.cjk >= CJK_CARRY ? f.cjk : 0;
    double score =
        ramp(share(f.letters + f.marks + numbers + cjk_again, f.shown + cjk_again), 0.3, 0.6);
    score *= 1.0 - ramp(share(f.symbols, f.shown), 0.0, 0.25);
    // Latin letters beyond ASCII are the minority in every language written
    // with them; mostly such letters are another script's bytes misread.
    const double latin_factor =
        f.latin >= 3 && f.latin > f.letters - f.latin
            ? 1.0 - 0.9 * ramp(share(f.latin_beyond_ascii, f.latin), 0.45, 0.85)
            : 1.0;
    if (kept_only && score * latin_factor * evidence < floor) return 0.0;
    const Counts k = count(chars, info, n);
    const double capitals = k.cased >= 6 ? ramp(share(k.upper, k.cased), 0.5, 0.9) : 0.0;
    const double units = static_cast<double>(k.letters) / 5.0 + 1.0;
    // Real text has next to none of these; a misread byte in a word makes one.
    const std::size_t stray = k.han + k.kana + k.hangul < 3 ? k.rare_east_asian : 0;
    std::size_t lonely = k.latin > k.other ? k.lonely : 0;
    // Chinese and Japanese set Latin words right against their characters
    // ("按TAB键"); among Latin words, or with few characters of their own,
    // one such character is a misread byte ("Pf敷麵").
    const std::size_t cjk = k.han + k.kana + k.hangul;
    if (k.latin > cjk)
        lonely += k.lone_east_asian;
    else if (cjk < LONE_CJK_BELOW)
        lonely += cjk >= CJK_CARRY ? k.loose_lone_east_asian : k.lone_east_asian;
    // (A Latin word set against the characters is a name or a unit: "KB的内存",
    // "来和PCI卡", "是NIST和"; among two such characters or with a letter or
    // two of mixed case, misread bytes.)
    if (cjk < LONE_CJK_BELOW) lonely += cjk >= CJK_CARRY ? k.loose_contacts : k.contacts;
    // Among Latin words a digit of another script is a misread byte however
    // it stands ("Copyright ๔ Angus").
    const std::size_t foreign_digits = k.latin > k.other && cjk == 0 ? k.foreign_digits : 0;
    const std::size_t counted_junk =
        k.flips + k.glued + stray + lonely + 2 * k.long_words + k.unmatched + foreign_digits;
    const double east_asian_part = east_asian_factor(k);
    if (kept_only) {
        // The orthography only adds junk and lowers the score.
        double most = score * (1.0 - ramp(static_cast<double>(counted_junk) / units, 0.0, 0.5));
        most *= latin_factor;
        most *= east_asian_part;
        if (most * evidence < floor) return 0.0;
    }
    const Orthography o = orthography(chars, n);
    const double junk = static_cast<double>(counted_junk + o.faults);
    score *= 1.0 - ramp(junk / units, 0.0, 0.5);
    score *= latin_factor;
    // (Only where those alphabets carry the text: Latin words among Japanese
    // are names and options, "bsd", "nm". German compounds run to a fifth of
    // vowels: "Rückschrägstrich".)
    if (o.letters >= 12 && 2 * o.letters > k.letters)
        score *= 1.0 - 0.5 * ramp(0.25 - share(o.vowels, o.letters), 0.0, 0.1);
    score *= east_asian_part;
    if (kept_only && score * evidence < floor) return 0.0;
    // The letter fit only ever lowers a score: pieces out even as weak ones are
    // spared it.
    if (score >= WEAK_SCORE) score *= letter_fit_factor(chars, n, capitals, language, letters);
    score *= evidence;
    return std::clamp(score, 0.0, 1.0);
}

}  // namespace

double plausibility(const char32_t* chars, const CharInfo* info, std::size_t n, LetterRoom& letters,
                    int* language) {
    return score_of(chars, info, n, language, false, KEEP_SCORE, letters);
}

double kept_plausibility(const char32_t* chars, const CharInfo* info, std::size_t n,
                         LetterRoom& letters, int* language, double floor) {
    return score_of(chars, info, n, language, true, floor, letters);
}

}  // namespace velmorat::text
