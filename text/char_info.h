// What the judge needs to know of one character, derived once per Unicode
// class from the tables' character data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmorat::text {

enum class CharKind : std::uint8_t {
    letter,
    mark,    // combining; belongs to the letter before it
    joiner,  // ZWJ, ZWNJ: inside words of Arabic and Indic scripts
    digit,
    number,       // letter-like and other numbers
    space,        // space separators and TAB
    line_end,     // CR, LF, line and paragraph separators
    opening,      // opening brackets and quotes, the inverted marks of Spanish
    closing,      // closing brackets and quotes
    punctuation,  // other punctuation
    symbol,
    format,    // other invisible format characters
    breaking,  // never in text: controls, unassigned, private use, surrogates, U+FFFD
};

// Writing systems as the judge groups them. Han, kana and Hangul are apart,
// because which of them meet decides the language (Chinese, Japanese,
// Korean); every other script is one group.
enum class Family : std::uint8_t {
    none,  // Common and Inherited: joins any
    latin,
    han,
    kana,
    hangul,
    bopomofo,
    other,  // any other script: the script itself tells them apart
};

constexpr std::uint8_t UPPER = 1;       // uppercase or titlecase letter
constexpr std::uint8_t LOWER = 2;       // lowercase letter
constexpr std::uint8_t ASCII = 4;       // U+0000..U+007F
constexpr std::uint8_t UNSPACED = 8;    // of a script written without spaces between words
constexpr std::uint8_t HALFWIDTH = 16;  // halfwidth katakana
constexpr std::uint8_t WORD_GLUE = 32;  // punctuation that stands inside words: ' - · ...
constexpr std::uint8_t SHARED = 64;     // a letter or mark of a few scripts (Script_Extensions)
constexpr std::uint8_t MODIFIER = 128;  // a modifier symbol: an accent standing alone

struct CharInfo {
    CharKind kind;
    Family family;
    std::uint8_t script;    // Script, for Family::other
    std::uint8_t flags;     // the bits above
    std::uint8_t frequent;  // the tables' FREQUENT_* bits
    std::uint16_t unicode_class;
    bool by_code_point;  // the class holds code points of other kinds (TAB, ZWJ, ...)
};

CharInfo char_info(char32_t cp);
// out[i] = char_info(chars[i]) for a whole run, from a flat table where it can.
void char_infos(const char32_t* chars, std::size_t n, CharInfo* out);

// What the judge's first look at a run needs of a character, a byte of
// these bits: whether it breaks text, whether it is a letter and whether of
// Han, kana or Hangul (as char_info tells), whether an ASCII digit, and
// whether it is ASCII. The first three are the character's weight of
// evidence in halves of a letter.
constexpr std::uint8_t SIGHT_DIGIT = 1;   // an ASCII digit
constexpr std::uint8_t SIGHT_LETTER = 2;  // a letter, not of Han, kana or Hangul, or a mark
constexpr std::uint8_t SIGHT_CJK = 4;     // a letter of Han, kana or Hangul
constexpr std::uint8_t SIGHT_ASCII = 8;
constexpr std::uint8_t SIGHT_BREAKING = 16;

// The sights of the Basic Multilingual Plane, indexed by code point.
const std::uint8_t* bmp_sights();
std::uint8_t char_sight(char32_t cp);

// Whether a SHARED letter or mark stands with a letter of `script`.
bool used_with(const CharInfo& shared, std::uint8_t script);

}  // namespace velmorat::text
