#include "text/orthography.h"

#include <cstdint>
#include <string_view>

namespace velmorat::text {
namespace {

bool greek_letter(char32_t c) {
    return (c >= 0x0386 && c <= 0x03CE) || (c >= 0x1F00 && c <= 0x1FFC);
}

constexpr char32_t FINAL_SIGMA = 0x03C2, SIGMA = 0x03C3;

bool thai_consonant(char32_t c) { return c >= 0x0E01 && c <= 0x0E2E; }
// Vowels written above or below their consonant (and maitaikhu).
bool thai_above_below(char32_t c) {
    return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || c == 0x0E47;
}
// Tone marks and the signs written above: after a consonant or such a vowel.
bool thai_tone(char32_t c) { return c >= 0x0E48 && c <= 0x0E4E; }
bool thai_leading_vowel(char32_t c) { return c >= 0x0E40 && c <= 0x0E44; }
bool thai_following_vowel(char32_t c) {
    return c == 0x0E30 || c == 0x0E32 || c == 0x0E33 || c == 0x0E45;
}

bool greek_accented(char32_t c) {
    return c == 0x0386 || (c >= 0x0388 && c <= 0x0390) || (c >= 0x03AC && c <= 0x03B0) ||
           (c >= 0x03CC && c <= 0x03CE);
}

bool greek_lower(char32_t c) { return c >= 0x03AC && c <= 0x03CE; }

// Words this long have a vowel (a few Czech and Slovak ones aside).
constexpr std::size_t VOWELLESS_WORD = 4;

// A lowercase Greek word this long without an accent is not modern Greek.
constexpr std::size_t GREEK_ACCENTED_WORD = 5;

constexpr std::u32string_view LATIN_VOWELS = U"aeiouyAEIOUY";
constexpr std::u32string_view CYRILLIC_VOWELS = U"аеёиоуыэюяіїєъАЕЁИОУЫЭЮЯІЇЄЪ";
constexpr std::u32string_view GREEK_VOWELS = U"αεηιουωΑΕΗΙΟΥΩάέήίόύώΆΈΉΊΌΎΏϊϋΐΰ";

// 1: a vowel, 0: another letter of the three alphabets, -1: none of them.
int vowel_slow(char32_t c) {
    if (c < 0x80) {
        if (!((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) return -1;
        return LATIN_VOWELS.find(c) != std::u32string_view::npos;
    }
    if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) {
        // Latin-1 letters: all vowels but Ç Ð Ñ Þ ß ç ð ñ þ.
        return !(c == 0xC7 || c == 0xD0 || c == 0xD1 || c == 0xDE || c == 0xDF || c == 0xE7 ||
                 c == 0xF0 || c == 0xF1 || c == 0xFE);
    }
    if (c >= 0x0100 && c <= 0x017F) {
        // Latin Extended-A: the vowels with macron, breve, ogonek, dot, caron,
        // tilde, ring and double acute, and the ligatures.
        return (c <= 0x0105) || (c >= 0x0112 && c <= 0x011B) || (c >= 0x0128 && c <= 0x0133) ||
               (c >= 0x014C && c <= 0x0153) || (c >= 0x0168 && c <= 0x0173);
    }
    if (c == 0x01A0 || c == 0x01A1 || c == 0x01AF || c == 0x01B0) return 1;  // Vietnamese ơ ư
    if (c >= 0x0386 && c <= 0x03CE) return GREEK_VOWELS.find(c) != std::u32string_view::npos;
    if (c >= 0x0400 && c <= 0x045F) return CYRILLIC_VOWELS.find(c) != std::u32string_view::npos;
    return -1;
}

constexpr char32_t VOWEL_TABLE_END = 0x0460;

struct VowelTable {
    std::int8_t v[VOWEL_TABLE_END];
    VowelTable() {
        for (char32_t c = 0; c < VOWEL_TABLE_END; ++c)
            v[c] = static_cast<std::int8_t>(vowel_slow(c));
    }
};

int vowel(char32_t c) {
    static const VowelTable table;
    if (c < VOWEL_TABLE_END) return table.v[c];
    if (c >= 0x1EA0 && c <= 0x1EF9) return 1;  // the Vietnamese vowels with two accents
    return -1;
}

bool small_letter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) ||
           (c >= 0x0430 && c <= 0x045F) || (c >= 0x03AC && c <= 0x03CE) ||
           (c >= 0x0100 && c <= 0x017F && (c & 1));
}

}  // namespace

Orthography orthography(const char32_t* chars, std::size_t n) {
    Orthography o;
    std::size_t& faults = o.faults;
    std::size_t greek_run = 0, word = 0, word_vowels = 0;
    bool word_lower = false;  // capitals alone are an acronym (HTML, SQL), vowels or not
    bool word_ascii = true;   // and programs name things so: "lstrcmpW", "lpfn"
    bool greek_accent = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = chars[i];
        const char32_t before = i > 0 ? chars[i - 1] : 0;
        const char32_t after = i + 1 < n ? chars[i + 1] : 0;
        if (const int v = vowel(c); v >= 0) {
            ++word;
            word_vowels += static_cast<std::size_t>(v);
            word_lower = word_lower || small_letter(c);
            word_ascii = word_ascii && c < 0x80;
            if (vowel(after) < 0) {
                if (word >= VOWELLESS_WORD && word_vowels == 0 && word_lower && !word_ascii)
                    ++faults;
                // Acronyms ("NPTL", "HTTP") keep to no share of vowels.
                if (word_lower || word == 1) {
                    o.letters += word;
                    o.vowels += word_vowels;
                }
                word = word_vowels = 0;
                word_lower = false;
                word_ascii = true;
            }
        }
        if (greek_lower(c)) {
            ++greek_run;
            greek_accent = greek_accent || greek_accented(c);
            if (!greek_lower(after) && greek_run >= GREEK_ACCENTED_WORD && !greek_accent) ++faults;
        } else {
            greek_run = 0;
            greek_accent = false;
        }
        if (c < 0x0386) continue;
        if (c == FINAL_SIGMA && greek_letter(after)) ++faults;
        if (c == SIGMA && greek_letter(before) && !greek_letter(after)) ++faults;
        if (c < 0x0E01 || c > 0x0E5B) continue;
        if (thai_above_below(c) && !thai_consonant(before)) ++faults;
        if (thai_tone(c) && !thai_consonant(before) && !thai_above_below(before)) ++faults;
        if (thai_leading_vowel(c) && !thai_consonant(after)) ++faults;
        if (thai_following_vowel(c) && !thai_consonant(before) && !thai_tone(before) &&
            !thai_above_below(before)) {
            ++faults;
        }
    }
    return o;
}

}  // namespace velmorat::text
