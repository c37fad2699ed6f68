// The stateful encodings through the executable: a character decodes only when
// it carries its own designation, shift or script switch, so the strings that
// come out of real input are those of lone characters and of the ASCII they
// fall back to.
#include <gtest/gtest.h>

#include "test_support.h"

namespace velmorat::test {
namespace {

const std::u16string UTF7 = u"utf-7,Unicode (UTF-7)";
const std::u16string JP_NO_KANA =
    u"iso-2022-jp,ISO 2022 Japanese with no halfwidth Katakana; Japanese (JIS)";
const std::u16string JP_KANA =
    u"csISO2022JP,ISO 2022 Japanese with halfwidth Katakana; Japanese (JIS-Allow 1 byte Kana)";
const std::u16string JP_KANA_SO =
    u"iso-2022-jp,ISO 2022 Japanese JIS X 0201-1989; Japanese (JIS-Allow 1 byte Kana - SO/SI)";
const std::u16string KR = u"iso-2022-kr,ISO 2022 Korean";
const std::u16string TW = u"ISO 2022 Traditional Chinese";
const std::u16string HZ = u"hz-gb-2312,HZ-GB2312 Simplified Chinese; Chinese Simplified (HZ)";
const std::u16string ISCII_DE = u"x-iscii-de,ISCII Devanagari";
const std::u16string ISCII_BE = u"x-iscii-be,ISCII Bengali";
const std::u16string ISCII_AS = u"x-iscii-as,ISCII Assamese";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

using Texts = std::vector<std::u16string>;

TEST(StatefulCli, Utf7LoneCharactersMakeAString) {
    struct Case {
        const char* what;
        std::string input;
        Texts expected;
    };
    for (const Case& c : std::vector<Case>{
             {"four runs of one character", repeat("+AOk-", 4), {u"\u00E9\u00E9\u00E9\u00E9"}},
             {"plus-hyphen is the plus sign", "a+-b+-", {u"a+b+"}},
             // one run of four characters: after the first three digits the
             // walk falls back and the rest, from the fourth digit, reads as
             // direct characters
             {"one base64 run of four characters", "+AOkA6QDpAOk-", {u"A6QDpAOk-"}},
             {"lone surrogates come out as they are",
              repeat("+2AA-", 4),
              {u"\xD800\xD800\xD800\xD800"}},
             {"tilde is not written directly", "ab~cd", {}},
         }) {
        SCOPED_TRACE(c.what);
        const RunResult r = run_on_bytes("-qds7", c.input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(texts_under(r.out, UTF7), c.expected);
    }
}

TEST(StatefulCli, Iso2022JapaneseDecodesOnlyLoneCharacters) {
    const std::string lone_ichi = "\x1B$B0l\x1B(B";
    const RunResult lone = run_on_bytes("-qdsJ", repeat(lone_ichi, 4));
    for (const std::u16string& name : {JP_NO_KANA, JP_KANA, JP_KANA_SO}) {
        SCOPED_TRACE(narrow(name));
        EXPECT_EQ(texts_under(lone.out, name), Texts{u"\u4E00\u4E00\u4E00\u4E00"});
    }
    // four characters in one designation: only the ASCII of the later pairs
    const RunResult shared = run_on_bytes("-qdsJ", "\x1B$B0l0l0l0l\x1B(B");
    for (const std::u16string& name : {JP_NO_KANA, JP_KANA, JP_KANA_SO}) {
        SCOPED_TRACE(narrow(name));
        EXPECT_EQ(texts_under(shared.out, name), Texts{u"0l0l0l"});
    }
    // halfwidth katakana: the fullwidth cell in JP_NO_KANA, ESC ( I in JP_KANA
    const RunResult kana =
        run_on_bytes("-qdsJ", repeat("\x1B$B%\"\x1B(B", 2) + repeat("\x1B(I1\x1B(B", 2));
    EXPECT_EQ(texts_under(kana.out, JP_NO_KANA), Texts{});
    EXPECT_EQ(texts_under(kana.out, JP_KANA), Texts{u"\u30A2\u30A2\uFF71\uFF71"});
}

TEST(StatefulCli, Iso2022KoreanShiftedRunFallsBackToAscii) {
    const RunResult r = run_on_bytes("-qdsK",
                                     "\x1B$)C\x0E!!!!!\"\x0F"
                                     "A");
    EXPECT_EQ(texts_under(r.out, KR), Texts{u"\u3000!!!\""});
}

TEST(StatefulCli, Iso2022TraditionalChineseBothPlanes) {
    const std::string plane1_ichi =
        "\x1B$)G\x0E"
        "D!";
    const std::string plane2 = "\x1B$*H\x0E!!";
    const RunResult r = run_on_bytes("-qdsZ", repeat(plane1_ichi + plane2, 2));
    EXPECT_EQ(texts_under(r.out, TW), Texts{u"\u4E00\u4E42\u4E00\u4E42"});
}

TEST(StatefulCli, HzTildeForms) {
    EXPECT_EQ(texts_under(run_on_bytes("-qdsZ", "~{R;~~ab").out, HZ), Texts{u"\u4E00~ab"});
    // "~}" is no sequence of the table: the tilde breaks the run and the
    // brace begins the next
    EXPECT_EQ(texts_under(run_on_bytes("-qdsZ", "~{R;~}~~ab").out, HZ), Texts{u"}~ab"});
}

TEST(StatefulCli, IsciiNuktaAndScriptSwitch) {
    // A1 alone is a character, so A1 E9 is two, never U+0950
    const RunResult nukta = run_on_bytes("-qds0", "\xA1\xE9\xA1\xE9");
    EXPECT_EQ(texts_under(nukta.out, ISCII_DE), Texts{u"\u0901\u093C\u0901\u093C"});

    const RunResult switched = run_on_bytes("-qds0", "\xEF\x43\xB3\xB3\xB3\xB3");
    // the switch covers one character, the rest is Devanagari again
    EXPECT_EQ(texts_under(switched.out, ISCII_DE), Texts{u"\u0995\u0915\u0915\u0915"});
    // in the Bengali table the switch to its own script is no sequence: its
    // second byte is the letter C
    EXPECT_EQ(texts_under(switched.out, ISCII_BE), Texts{u"C\u0995\u0995\u0995\u0995"});
    // Assamese has no default script: only the switched character decodes
    EXPECT_EQ(texts_under(switched.out, ISCII_AS), Texts{});
    const RunResult assamese = run_on_bytes("-qds0", repeat("\xEF\x43\xB3", 4));
    EXPECT_EQ(texts_under(assamese.out, ISCII_AS), Texts{u"\u0995\u0995\u0995\u0995"});
}

}  // namespace
}  // namespace velmorat::test
