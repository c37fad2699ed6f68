#include "text/judge.h"

#include <algorithm>

#include "tables/general_category.h"
#include "tables/unicode_data.h"
#include "tables/unicode_format.h"
#include "text/char_info.h"
#include "text/judge_room.h"
#include "text/plausibility.h"
#include "text/segment_memo.h"

namespace velmorat::text {
namespace {

// The writing systems met so far in a word or a piece. Latin joins any (words
// of English stand in text of every script); Han joins kana (Japanese) or
// Hangul (Korean) but those two never meet; any other script stands alone.
struct Systems {
    bool han = false, kana = false, hangul = false, bopomofo = false;
    bool other = false;
    std::uint8_t other_script = 0;

    bool east_asian() const { return han || kana || hangul || bopomofo; }

    // Adds the letter's system; false when it cannot stand with those before.
    bool add(const CharInfo& c) {
        switch (c.family) {
            case Family::none:
            case Family::latin:
                return true;
            case Family::han:
                han = true;
                return !other;
            case Family::kana:
                kana = true;
                return !other && !hangul && !bopomofo;
            case Family::hangul:
                hangul = true;
                return !other && !kana && !bopomofo;
            case Family::bopomofo:
                bopomofo = true;
                return !other && !kana && !hangul;
            case Family::other:
                if (east_asian() || (other && other_script != c.script)) return false;
                other = true;
                other_script = c.script;
                return true;
        }
        return true;
    }
};

bool is_word_char(const CharInfo& c) {
    return c.kind == CharKind::letter || c.kind == CharKind::mark || c.kind == CharKind::joiner;
}

bool east_asian_letter(const CharInfo& c) {
    return c.family == Family::han || c.family == Family::kana || c.family == Family::hangul ||
           c.family == Family::bopomofo;
}

// Han or Hangul outside the first levels of the national standards: at the
// edge of a piece, more likely misread bytes than text.
bool rare_east_asian(const CharInfo& c) {
    if (c.family == Family::han) return c.frequent == 0;
    if (c.family == Family::hangul) return !(c.frequent & FREQUENT_KSX_HANGUL);
    return false;
}

bool letter_or_mark(const CharInfo& c) {
    return c.kind == CharKind::letter || c.kind == CharKind::mark;
}

// A letter (or mark) of a script written with spaces glued to one of another
// script: one misread word.
bool mixes(const CharInfo& before, const CharInfo& c) {
    if (!letter_or_mark(before) || !letter_or_mark(c)) return false;
    if (c.flags & SHARED) return before.family != Family::none && !used_with(c, before.script);
    if (before.flags & SHARED) return c.family != Family::none && !used_with(before, c.script);
    if (before.family == Family::none || c.family == Family::none) return false;
    if (before.family == c.family && before.script == c.script) return false;
    // Japanese and Chinese set Latin words among their characters without spaces.
    if (east_asian_letter(before) || east_asian_letter(c)) {
        return !(before.family == Family::latin || c.family == Family::latin ||
                 (east_asian_letter(before) && east_asian_letter(c)));  // Systems decides
    }
    return true;
}

// Characters that a piece never begins or ends with.
// Quotation marks hug the words they quote, whichever way a language turns
// them: German writes »so«, Danish and Hungarian „so”, French « so ».
bool quotation_mark(const CharInfo& c) {
    const auto gc = static_cast<GeneralCategory>(unicode_classes()[c.unicode_class].category);
    return gc == GeneralCategory::initial_punctuation || gc == GeneralCategory::final_punctuation;
}

bool edge_junk(const CharInfo& c) {
    switch (c.kind) {
        case CharKind::space:
        case CharKind::line_end:
        case CharKind::symbol:
        case CharKind::format:
        case CharKind::mark:
        case CharKind::joiner:
        case CharKind::number:
            return true;
        default:
            return false;
    }
}

// A small letter then a capital, in a word: a misread byte, unless both are
// ASCII, as in the identifiers of programs ("RegCloseKey").
bool flip(const CharInfo& before, const CharInfo& c) {
    return (before.flags & LOWER) && (c.flags & UPPER) &&
           !((before.flags & ASCII) && (c.flags & ASCII));
}

// The commas and stops of Chinese and Japanese, which set Latin words right
// after them ("追加することによって、IP").
bool east_asian_punctuation(char32_t c) {
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) ||
           (c >= 0xFF1A && c <= 0xFF20);
}

// Glued to a word, these say the word is a misread byte or two, not text.
bool glue_junk(const CharInfo& c, char32_t cp) {
    return (c.kind == CharKind::symbol || c.kind == CharKind::number ||
            c.kind == CharKind::punctuation) &&
           !(c.flags & WORD_GLUE) && !east_asian_punctuation(cp);
}

// Short words at a piece's edge glued to junk are misread bytes.
constexpr std::size_t FRAGMENT = 3;

// A word of up to this many letters right after a cut (a breaking character
// or a misread word) is most likely the rest of what was cut.
constexpr std::size_t CUT_FRAGMENT = 2;

bool is_sign(const CharInfo& c) {
    return c.kind == CharKind::punctuation || c.kind == CharKind::symbol ||
           c.kind == CharKind::opening;
}

bool word_or_number(const CharInfo& c) {
    return c.kind == CharKind::letter || c.kind == CharKind::digit;
}

// An ASCII word glued to an ASCII sign at a string's edge is a string of
// programs ("I/O", "=FIL"); beyond ASCII, more often a misread byte.
bool ascii_fragment(const CharInfo* info, std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i)
        if (!(info[i].flags & ASCII)) return false;
    return true;
}

// Where a string begins after a terminator, signs right before a word are
// part of it: "-a", "--verbose", ".BI", "#include", "/usr", "[-T]", "• item",
// and with a space between them, "/* Total", "- Native", "* Il primo",
// "[ --file FILE ]".
bool leads_a_word(const CharInfo* info, std::size_t b, std::size_t e, bool space_after = true) {
    constexpr std::size_t MOST_SIGNS = 3;
    std::size_t j = b;
    // An opening bracket only first: "[-T]", not "#(".
    if (j < e && info[j].kind == CharKind::opening) {
        ++j;
        if (space_after && j + 1 < e && info[j].kind == CharKind::space && is_sign(info[j + 1]) &&
            info[j + 1].kind != CharKind::opening)
            ++j;
    }
    const std::size_t signs = j;
    while (j < e && j - signs < MOST_SIGNS && is_sign(info[j]) && info[j].kind != CharKind::opening)
        ++j;
    if (j == b) return false;
    if (space_after && j + 1 < e && info[j].kind == CharKind::space && (info[j].flags & ASCII)) ++j;
    return j < e && word_or_number(info[j]);
}

// An ASCII quotation mark and a bracket that open what the same mark closes
// further on: "'(coreutils) ls invocation'".
bool begins_with_quoted_bracket(const char32_t* chars, const CharInfo* info, std::size_t b,
                                std::size_t e) {
    if (e - b < 4 || (chars[b] != U'\'' && chars[b] != U'"') ||
        info[b + 1].kind != CharKind::opening || !word_or_number(info[b + 2]))
        return false;
    return std::find(chars + b + 3, chars + e, chars[b]) != chars + e;
}

// The upright rules of a table, and the blanks between them, that begin or
// end a row at a terminator: "│ │ pool │ low", "sockets) │", "│ │".
bool upright_rule(char32_t c) { return c == U'│' || c == U'┃' || c == U'║'; }

bool begins_with_rules(const char32_t* chars, const CharInfo* info, std::size_t b, std::size_t e) {
    std::size_t j = b;
    bool rule = false;
    while (j < e && (info[j].kind == CharKind::space || upright_rule(chars[j]))) {
        rule = rule || upright_rule(chars[j]);
        ++j;
    }
    return rule && j < e && j > b && info[j - 1].kind == CharKind::space &&
           (word_or_number(info[j]) || leads_a_word(info, j, e, false));
}

bool ends_with_rules(const char32_t* chars, const CharInfo* info, std::size_t b, std::size_t e) {
    std::size_t j = e;
    bool rule = false;
    while (j > b && (info[j - 1].kind == CharKind::space || upright_rule(chars[j - 1]))) {
        rule = rule || upright_rule(chars[j - 1]);
        --j;
    }
    if (!rule || j == e || info[j].kind != CharKind::space) return false;
    // (A closing bracket or a stop may end the last cell's text: "sockets) │".)
    for (int k = 0;
         k < 2 && j > b &&
         (info[j - 1].kind == CharKind::closing || info[j - 1].kind == CharKind::punctuation);
         ++k)
        --j;
    return j > b && word_or_number(info[j - 1]);
}

// The first character of the piece's text in [b, e), or e. `cut`: the piece
// begins where a misread byte or word was.
std::size_t trim_left(const char32_t* chars, const CharInfo* info, std::size_t b, std::size_t e,
                      bool cut) {
    const std::size_t first = b;
    if (!cut) {
        // Blanks first, then the signs: "  -h, --help" (but "  ~~ Title" is
        // a decoration).
        std::size_t j = b;
        while (j < e && info[j].kind == CharKind::space) ++j;
        if (leads_a_word(info, j, e, j == b) || begins_with_rules(chars, info, j, e) ||
            begins_with_quoted_bracket(chars, info, j, e))
            return j;
    }
    while (b < e) {
        const CharInfo& c = info[b];
        const bool opens = c.kind == CharKind::opening || quotation_mark(c);
        if (edge_junk(c) || (c.kind == CharKind::closing && !opens) ||
            c.kind == CharKind::punctuation || rare_east_asian(c)) {
            ++b;
            continue;
        }
        if (opens) {
            std::size_t j = b;
            while (j < e && (info[j].kind == CharKind::opening || quotation_mark(info[j]))) ++j;
            // French sets a space inside its quotation marks: "(« default »)".
            if (!cut && j > b && j + 1 < e && quotation_mark(info[j - 1]) &&
                info[j].kind == CharKind::space)
                ++j;
            if (j < e && word_or_number(info[j])) {
                const std::size_t text = trim_left(chars, info, j, e, false);
                return text == j ? b : text;
            }
            b = j;
            continue;
        }
        // A word or a number: its end, then what it is glued to.
        std::size_t w = b + 1;
        if (c.kind == CharKind::digit) {
            while (w < e && info[w].kind == CharKind::digit) ++w;
            if (w < e && (info[w].flags & UPPER)) {
                b = w;
                continue;
            }
            return b;
        }
        if (east_asian_letter(c)) return b;
        while (w < e && is_word_char(info[w]) && !flip(info[w - 1], info[w]) &&
               !east_asian_letter(info[w])) {
            ++w;
        }
        if (w - b <= FRAGMENT && w < e &&
            (glue_junk(info[w], chars[w]) || flip(info[w - 1], info[w])) &&
            (cut || b != first || !ascii_fragment(info, b, w + 1))) {
            b = w;
            continue;
        }
        if (cut && b == first && w - b <= CUT_FRAGMENT && w < e) {
            b = w;
            continue;
        }
        return b;
    }
    return e;
}

// Where a string ends at a terminator, signs right after a word are part of
// it: "--ignore-file=", "login(1),", "-p/", and with a space between them,
// "Total */", "│ Cible │", "struct stat {".
bool ends_a_word(const CharInfo* info, std::size_t b, std::size_t e) {
    constexpr std::size_t MOST_SIGNS = 3;
    std::size_t j = e;
    if (e - b >= 3 && info[e - 1].kind == CharKind::opening &&
        info[e - 2].kind == CharKind::space && (info[e - 2].flags & ASCII) &&
        word_or_number(info[e - 3]))
        return true;
    while (j > b && e - j < MOST_SIGNS &&
           (info[j - 1].kind == CharKind::punctuation || info[j - 1].kind == CharKind::symbol ||
            info[j - 1].kind == CharKind::closing))
        --j;
    if (j == e) return false;
    if (j > b + 1 && info[j - 1].kind == CharKind::space && (info[j - 1].flags & ASCII)) --j;
    return j > b && word_or_number(info[j - 1]);
}

bool sentence_end(const CharInfo& c) {
    return c.kind == CharKind::punctuation || c.kind == CharKind::closing || quotation_mark(c);
}

// One past the last character of the piece's text in [b, e), or b. `cut`:
// the piece ends where a misread byte or word was.
std::size_t trim_right(const char32_t* chars, const CharInfo* info, std::size_t b, std::size_t e,
                       bool cut) {
    const std::size_t last = e;
    if (!cut && (ends_a_word(info, b, e) || ends_with_rules(chars, info, b, e))) return e;
    while (e > b) {
        const CharInfo& c = info[e - 1];
        const bool attached = (c.kind == CharKind::mark || c.kind == CharKind::joiner) &&
                              e - 1 > b && is_word_char(info[e - 2]);
        if ((edge_junk(c) && !attached) || (c.kind == CharKind::opening && !quotation_mark(c)) ||
            rare_east_asian(c)) {
            --e;
            continue;
        }
        if (sentence_end(c)) {
            // Punctuation ends the text after a word or a number, with a
            // space or two among it (French sets one before ? ! : ; »).
            std::size_t j = e - 1;
            while (j > b && e - j < 5 &&
                   (sentence_end(info[j - 1]) || info[j - 1].kind == CharKind::space)) {
                --j;
            }
            if (j > b && (is_word_char(info[j - 1]) || info[j - 1].kind == CharKind::digit)) {
                const std::size_t text = trim_right(chars, info, b, j, false);
                return text == j ? e : text;
            }
            --e;
            continue;
        }
        if (c.kind == CharKind::digit || east_asian_letter(c) || attached) return e;
        std::size_t w = e - 1;
        while (w > b && is_word_char(info[w - 1]) && !flip(info[w - 1], info[w]) &&
               !east_asian_letter(info[w - 1])) {
            --w;
        }
        // (The value of a setting is no fragment: "--bytes=SỐ".)
        const bool value = w >= b + 2 && chars[w - 1] == U'=' &&
                           info[w - 2].kind == CharKind::letter && (info[w - 2].flags & ASCII);
        if (e - w <= FRAGMENT && w > b && !value &&
            (glue_junk(info[w - 1], chars[w - 1]) || flip(info[w - 1], info[w])) &&
            (cut || e != last || !ascii_fragment(info, w - 1, e))) {
            e = w;
            continue;
        }
        if (cut && e == last && e - w <= CUT_FRAGMENT && w > b) {
            e = w;
            continue;
        }
        return e;
    }
    return b;
}

bool is_terminator(char32_t c) { return c < 0x20; }

// Text names a sign by quoting or bracketing it: "pe „/”", "(#).", "`::'",
// "'/' 字元", "« / » de manière". Where a string begins or ends at a
// terminator, such a quoted sign next to a word is part of it.
constexpr std::size_t MOST_QUOTED_SIGNS = 3;

bool ascii_quote(char32_t c) { return c == U'"' || c == U'\'' || c == U'`'; }

bool quote_or_bracket(const char32_t* chars, const CharInfo* info, std::size_t i, bool opening) {
    const CharKind kind = opening ? CharKind::opening : CharKind::closing;
    return info[i].kind == kind || quotation_mark(info[i]) || ascii_quote(chars[i]);
}

bool quotable_sign(const CharInfo& c) {
    return c.kind == CharKind::punctuation || c.kind == CharKind::symbol ||
           c.kind == CharKind::opening || c.kind == CharKind::closing;
}

// Whether [b, e) ends with a quoted sign after a word, and a stop or two.
bool ends_with_quoted_sign(const char32_t* chars, const CharInfo* info, std::size_t b,
                           std::size_t e) {
    std::size_t j = e;
    while (j > b && e - j < 2 && info[j - 1].kind == CharKind::punctuation &&
           !ascii_quote(chars[j - 1]))
        --j;
    if (j <= b || !quote_or_bracket(chars, info, j - 1, false)) return false;
    const std::size_t close = --j;
    std::size_t signs = 0;
    while (j > b && close - j < MOST_QUOTED_SIGNS + 2 &&
           (quotable_sign(info[j - 1]) || info[j - 1].kind == CharKind::space) &&
           !(j - 1 > b && info[j - 2].kind == CharKind::space &&
             quote_or_bracket(chars, info, j - 1, true))) {
        signs += info[j - 1].kind != CharKind::space;
        --j;
    }
    // j - 1: the quote or bracket that opens, then a space before it.
    if (signs == 0 || signs > MOST_QUOTED_SIGNS || j < b + 3 ||
        !quote_or_bracket(chars, info, j - 1, true))
        return false;
    --j;
    if (info[j - 1].kind == CharKind::space) --j;
    return word_or_number(info[j - 1]);
}

// Whether [b, e) begins with a quoted sign before a word.
bool begins_with_quoted_sign(const char32_t* chars, const CharInfo* info, std::size_t b,
                             std::size_t e) {
    if (e - b < 4 || !quote_or_bracket(chars, info, b, true)) return false;
    std::size_t j = b + 1, signs = 0;
    while (j < e && j - b <= MOST_QUOTED_SIGNS + 2 && !quote_or_bracket(chars, info, j, false) &&
           (quotable_sign(info[j]) || info[j].kind == CharKind::space)) {
        signs += info[j].kind != CharKind::space;
        ++j;
    }
    // A closing one may be a sign of its own: "”..”", "(”/”)".
    if (j < e && signs == 0 && quote_or_bracket(chars, info, j, false) && j + 1 < e &&
        quotable_sign(info[j + 1])) {
        signs = 1;
        ++j;
        while (j < e && !quote_or_bracket(chars, info, j, false) && quotable_sign(info[j])) ++j;
    }
    if (signs == 0 || signs > MOST_QUOTED_SIGNS || j >= e ||
        !quote_or_bracket(chars, info, j, false))
        return false;
    ++j;
    if (j < e && info[j].kind == CharKind::punctuation) ++j;
    if (j < e && info[j].kind == CharKind::space) ++j;
    return j < e && word_or_number(info[j]);
}

struct Judge {
    const char32_t* chars;
    const CharInfo* info;
    std::size_t min_length;
    double floor;
    std::vector<JudgedPiece>& out;
    LetterRoom& letters;

    std::size_t run_end;

    void piece(std::size_t b, std::size_t e, bool cut_before, bool cut_after) {
        // Trimmed, a piece keeps no more characters than it has.
        if (e - b < min_length || e <= b) return;
        std::size_t first = b, end = e;  // without the blanks at a terminator
        while (!cut_before && first < end && info[first].kind == CharKind::space) ++first;
        while (!cut_after && end > first && info[end - 1].kind == CharKind::space) --end;
        b = !cut_before && begins_with_quoted_sign(chars, info, first, end)
                ? first
                : trim_left(chars, info, b, e, cut_before);
        e = !cut_after && ends_with_quoted_sign(chars, info, b, end)
                ? end
                : trim_right(chars, info, b, e, cut_after);
        if (e - b < min_length || e <= b) return;
        int language = -1;
        const double score =
            kept_plausibility(chars + b, info + b, e - b, letters, &language, floor);
        if (score >= floor) out.push_back(JudgedPiece{b, e, score, language});
    }

    // [b, e) holds no breaking character: split it where its letters stop
    // being of one writing system, dropping misread words.
    void segment(std::size_t b, std::size_t e) {
        std::size_t start = b;
        // A control character (NUL most often) ends strings in files; a
        // character that cannot be text is a misread byte, which cuts.
        bool cut = b > 0 && !is_terminator(chars[b - 1]);
        Systems piece_systems;
        std::size_t i = b;
        while (i < e) {
            if (info[i].kind != CharKind::letter) {
                ++i;
                continue;
            }
            // One word: letters, marks and joiners, up to a change of system.
            const std::size_t w = i;
            Systems word = piece_systems;
            bool fits = word.add(info[i]);
            bool mixed = false;
            std::size_t last_change = w;  // where the word's last script begins
            ++i;
            while (i < e && is_word_char(info[i])) {
                if (mixes(info[i - 1], info[i])) {
                    mixed = true;
                    last_change = i;
                }
                if (letter_or_mark(info[i]) && !word.add(info[i])) {
                    if (fits && east_asian_letter(info[i]) && east_asian_letter(info[i - 1])) {
                        // Japanese runs into Korean: no space tells where.
                        piece(start, i, cut, false);
                        start = i;
                        cut = false;
                        word = Systems{};
                        word.add(info[i]);
                    } else {
                        fits = false;
                    }
                }
                ++i;
            }
            if (mixed) {
                // A misread byte glued to a word: what follows the last change
                // of script may be the word itself ("ऩËUTF-16" holds "UTF-16").
                piece(start, w, cut, true);
                start = last_change;
                cut = true;
                piece_systems = Systems{};
                for (std::size_t j = last_change; j < i; ++j) {
                    if (letter_or_mark(info[j])) piece_systems.add(info[j]);
                }
            } else if (!fits) {
                piece(start, w, cut, false);
                start = w;
                cut = false;
                piece_systems = Systems{};
                for (std::size_t j = w; j < i; ++j) {
                    if (letter_or_mark(info[j])) piece_systems.add(info[j]);
                }
            } else {
                piece_systems = word;
            }
        }
        piece(start, e, cut, e < run_end && !is_terminator(chars[e]));
    }
};

// The least weight (in halves of a letter, Han, kana and Hangul counting
// double and ASCII digits half) for which a stretch's evidence can reach
// `floor`.
std::size_t least_weight(double floor) {
    std::size_t w = 0;
    while (evidence_factor(w, 0) < floor) ++w;
    return w;
}

}  // namespace

void judge_run(std::u32string_view chars, std::size_t min_length, std::vector<JudgedPiece>& out,
               double floor, Recall recall, JudgeRoom& room) {
    // Only the stretches judged get their characters' info.
    std::vector<CharInfo>& info = room.info;
    std::vector<JudgeRoom::Stretch>& stretches = room.stretches;
    SegmentMemo& memo = room.memo;
    static const std::size_t least_kept = least_weight(KEEP_SCORE);
    const std::size_t least = floor == KEEP_SCORE ? least_kept : least_weight(floor);
    const std::size_t n = chars.size();
    // (Grown only: a resize down and up again would fill them anew.)
    if (info.size() < n) info.resize(n);
    if (stretches.size() < n + 1) stretches.resize(n + 1);
    Judge judge{chars.data(), info.data(), min_length, floor, out, room.letters, n};
    const std::size_t shortest = std::max<std::size_t>(1, min_length);
    const std::uint8_t* sights = bmp_sights();
    // The stretches between breaking characters. Most of those of misread
    // bytes are too short, or have too few letters for any piece of them to
    // be kept: they are not judged. (Without branches: where a stretch ends
    // is as good as random.)
    JudgeRoom::Stretch* const found = stretches.data();
    std::size_t count = 0, from = 0, weight = 0;
    std::uint8_t ascii = SIGHT_ASCII;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = chars[i];
        const std::uint8_t s = c < 0x10000 ? sights[c] : char_sight(c);
        const bool breaking = (s & SIGHT_BREAKING) != 0;
        found[count] = JudgeRoom::Stretch{from, i, ascii != 0};
        count += breaking & (i - from >= shortest) & (weight >= least);
        from = breaking ? i + 1 : from;
        // (In halves of a letter: SIGHT_DIGIT is 1, SIGHT_LETTER 2, SIGHT_CJK 4.)
        weight = breaking ? 0 : weight + (s & (SIGHT_DIGIT | SIGHT_LETTER | SIGHT_CJK));
        ascii = breaking ? SIGHT_ASCII : static_cast<std::uint8_t>(ascii & s);
    }
    found[count] = JudgeRoom::Stretch{from, n, ascii != 0};
    count += (n - from >= shortest) & (weight >= least);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t b = found[k].begin, i = found[k].end;
        // Only ASCII is read alike by most code pages; misread bytes are
        // rarely read alike by two, unless the pages are siblings.
        if ((!found[k].ascii && recall != Recall::every) || i - b > SegmentMemo::LONGEST) {
            char_infos(chars.data() + b, i - b, info.data() + b);
            judge.segment(b, i);
            continue;
        }
        const StretchKey key{chars.data() + b,
                             i - b,
                             min_length,
                             floor,
                             b > 0 && !is_terminator(chars[b - 1]),
                             i < chars.size() && !is_terminator(chars[i])};
        if (const std::vector<JudgedPiece>* held = memo.find(key)) {
            for (JudgedPiece p : *held) {
                p.begin += b;
                p.end += b;
                out.push_back(p);
            }
            continue;
        }
        const std::size_t first = out.size();
        char_infos(chars.data() + b, i - b, info.data() + b);
        judge.segment(b, i);
        memo.keep(key, out.data() + first, out.size() - first, b);
    }
}

std::vector<JudgedPiece> judge_run(std::u32string_view chars, std::size_t min_length) {
    std::vector<JudgedPiece> out;
    JudgeRoom room;
    judge_run(chars, min_length, out, KEEP_SCORE, Recall::ascii, room);
    return out;
}

}  // namespace velmorat::text
