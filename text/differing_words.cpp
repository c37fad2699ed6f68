/*
 * Reweighs rival readings of equal length by fitting just the words around the places where they
 * differ. A first pass marks those places and gives up with neutral factors if any reading has no
 * letter or mark there. The marked words of each distinct reading are then joined and fitted
 * through the shared `letters` room, and each fit is turned into a factor relative to the best
 * one.
 */
#include "text/differing_words.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "text/char_info.h"
#include "text/letter_model.h"

namespace velmorat::text {
namespace {

bool in_word(char16_t c) {
    // Half of a surrogate pair is no character by itself, so a letter beyond U+FFFF ends a word
    // here.
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    const CharKind kind = char_info(c).kind;
    return kind == CharKind::letter || kind == CharKind::mark;
}

// The words of `text` that hold a place where the readings differ, one space
// between them.
std::u32string differing_words(const std::u16string& text, const std::vector<bool>& differs) {
    const std::size_t n = text.size();
    std::vector<bool> taken(n, false);
    for (std::size_t k = 0; k < n; ++k) {
        if (!differs[k]) continue;
        taken[k] = true;
        // Grows to both ends of the word. The caller lets through only differences between letters
        // or marks, so every reading yields the same positions.
        for (std::size_t j = k; j-- > 0 && in_word(text[j]);) taken[j] = true;
        for (std::size_t j = k + 1; j < n && in_word(text[j]); ++j) taken[j] = true;
    }
    // With "FIL är IA64" differing at index 4, indexes 4 and 5 are taken and the result is "är "
    // with one trailing space.
    std::u32string words;
    for (std::size_t k = 0; k < n; ++k) {
        if (taken[k])
            words += static_cast<char32_t>(text[k]);
        else if (!words.empty() && words.back() != U' ')
            words += U' ';
    }
    return words;
}

}  // namespace

std::vector<double> differing_words_factors(const std::vector<const std::u16string*>& readings,
                                            LetterRoom& letters) {
    std::vector<double> factors(readings.size(), 1.0);
    if (readings.size() < 2) return factors;
    const std::u16string& first = *readings.front();
    const std::size_t n = first.size();
    bool alike = true;
    for (const std::u16string* r : readings) {
        if (r->size() != n) return factors;
        alike = alike && *r == first;
    }
    if (alike) return factors;
    std::vector<bool> differs(n, false);
    for (std::size_t k = 0; k < n; ++k) {
        for (const std::u16string* r : readings) {
            if ((*r)[k] == first[k]) continue;
            differs[k] = true;
            break;
        }
        if (!differs[k]) continue;
        for (const std::u16string* r : readings)
            if (!in_word((*r)[k])) return factors;
    }
    // (Readings read alike by several pages are fitted once.)
    std::vector<std::optional<double>> fits(readings.size());
    double best = -HUGE_VAL;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const auto same = std::find_if(readings.begin(), readings.begin() + i,
                                       [&](const std::u16string* r) { return *r == *readings[i]; });
        // An earlier equal reading passes on its result, even an empty one.
        if (same != readings.begin() + i) {
            fits[i] = fits[static_cast<std::size_t>(same - readings.begin())];
            continue;
        }
        const std::u32string words = differing_words(*readings[i], differs);
        if (const std::optional<LetterFit> fit = letter_fit(words.data(), words.size(), letters))
            fits[i] = fit->typicality;
        if (fits[i]) best = std::max(best, *fits[i]);
    }
    // No reading could be fitted, so there is nothing to compare against.
    if (best == -HUGE_VAL) return factors;
    // The best fit gets exp(0) = 1; a reading without a fit drops to the floor once another has
    // one.
    for (std::size_t i = 0; i < readings.size(); ++i)
        factors[i] = fits[i] ? std::max(DIFFERING_WORDS_FLOOR,
                                        std::exp(-DIFFERING_WORDS_GAIN * (best - *fits[i])))
                             : DIFFERING_WORDS_FLOOR;
    return factors;
}

}  // namespace velmorat::text
