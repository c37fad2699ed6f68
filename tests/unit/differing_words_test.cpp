// Readings of one byte range that differ in a letter or two: the fit of the
// words they differ in weighs them.
#include "text/differing_words.h"

#include <gtest/gtest.h>

namespace velmorat::text {
namespace {

// The pointers refer to the caller's strings, which therefore have to outlive the call. Factors
// come back in the order of the readings, so index 0 belongs to the first one.
std::vector<double> factors_of(const std::vector<std::u16string>& readings) {
    std::vector<const std::u16string*> pointers;
    for (const std::u16string& r : readings) pointers.push_back(&r);
    // Made anew on each call, so nothing held in it passes from one case to the next.
    LetterRoom letters;
    return differing_words_factors(pointers, letters);
}

TEST(DifferingWords, TheReadingWhoseDifferingWordsFitBestKeepsItsWeight) {
    const struct {
        const char* label;
        std::vector<std::u16string> readings;  // the right one first
    } cases[] = {
        {"Swedish",
         {u"Kontrollera om FIL är IA64 Linux", u"Kontrollera om FIL šr IA64 Linux",
          u"Kontrollera om FIL Ħr IA64 Linux"}},
        {"Turkish",
         {u"Boş satırlar, sekmeler ve ara boşluklar", u"Boþ satýrlar, sekmeler ve ara boþluklar"}},
        {"Finnish", {u"älä huomioi tyhjistä riveistä", u"õlõ huomioi tyhjistõ riveistõ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<double> factors = factors_of(c.readings);
        // An assertion that ends the test, since the lines below index the factors by the position
        // of the reading.
        ASSERT_EQ(factors.size(), c.readings.size());
        EXPECT_EQ(factors[0], 1.0);
        for (std::size_t i = 1; i < factors.size(); ++i) {
            // A reading that fits worse has to lose weight, yet never fall below the floor.
            EXPECT_LT(factors[i], 1.0) << i;
            EXPECT_GE(factors[i], DIFFERING_WORDS_FLOOR) << i;
        }
    }
}

// A factor of exactly 1.0 leaves a weight unchanged. In the "lengths" case, é read as two
// characters makes 11 units against 10, so positions no longer line up.
TEST(DifferingWords, ReadingsThatDifferInSignsOrLengthAreLeftAlone) {
    const struct {
        const char* label;
        std::vector<std::u16string> readings;
    } cases[] = {
        {"a sign against a letter", {u"naam van elk´ BESTAND.", u"naam van elkī BESTAND."}},
        {"signs only", {u"169 A9 © COPYRIGHT", u"169 A9 ® COPYRIGHT"}},
        {"lengths", {u"Par défaut", u"Par dÃ©faut"}},
        {"alike", {u"plain ASCII", u"plain ASCII"}},
        {"one", {u"für jede Datei"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const double f : factors_of(c.readings)) EXPECT_EQ(f, 1.0);
    }
}

}  // namespace
}  // namespace velmorat::text
