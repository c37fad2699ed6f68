// Chinese, Japanese and Korean text found by the executable: real sentences
// under the names of the code pages they were written in, and the byte
// sequences on which the multi-byte tables part ways.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"

namespace velmorat::test {
namespace {

// These are the full name lines as the executable prints them. Text is looked up by the whole
// name, so a difference in one character makes a page look as if it had found nothing.
const std::u16string SHIFT_JIS = u"shift_jis,ANSI/OEM Japanese; Japanese (Shift-JIS)";
const std::u16string MAC_JAPANESE = u"x-mac-japanese,Japanese (Mac)";
const std::u16string EUC_JP = u"EUC-JP,Japanese (JIS 0208-1990 and 0121-1990)";
const std::u16string GBK =
    u"gb2312,ANSI/OEM Simplified Chinese (PRC, Singapore); Chinese Simplified (GB2312)";
const std::u16string GB18030 =
    u"GB18030,GB18030 Simplified Chinese (4 byte); Chinese Simplified (GB18030)";
const std::u16string BIG5 =
    u"big5,ANSI/OEM Traditional Chinese (Taiwan; Hong Kong SAR, PRC); Chinese Traditional (Big5)";
// The three Korean pages from here on agree on ordinary text but not on every code: B4 D3 below is
// U+B2D2 in this one and U+B2D6 in the other two.
const std::u16string UHC = u"ks_c_5601-1987,ANSI/OEM Korean (Unified Hangul Code)";
const std::u16string WANSUNG = u"x-cp20949,Korean Wansung";
const std::u16string EUC_KR = u"euc-kr,EUC Korean";
const std::u16string JOHAB = u"Johab,Korean (Johab)";
const std::u16string CNS = u"x-Chinese_CNS,CNS Taiwan; Chinese Traditional (CNS)";
const std::u16string TCA = u"x-cp20001,TCA Taiwan";
const std::u16string ETEN = u"x_Chinese-Eten,Eten Taiwan; Chinese Traditional (Eten)";
const std::u16string IBM5550 = u"x-cp20003,IBM5550 Taiwan";
const std::u16string TELETEXT = u"x-cp20004,TeleText Taiwan";
const std::u16string WANG = u"x-cp20005,Wang Taiwan";

// For failure messages only. Brackets make leading and trailing spaces visible, as in " EFGH", and
// an empty list reads " none".
std::string show(const std::vector<std::u16string>& texts) {
    std::string s;
    for (const auto& t : texts) s += " [" + narrow(t) + "]";
    return s.empty() ? " none" : s;
}

struct Found {
    // The texts are all the strings expected under this name, in output order; an extra or missing
    // one fails the case.
    std::u16string name;
    std::vector<std::u16string> texts;
};

struct TextCase {
    const char* what;
    const char* options;
    std::string input;
    // Only the pages listed here are checked. Others selected by the same options may print
    // whatever they read in the bytes.
    std::vector<Found> expected;
};

void expect_found(const TextCase& c) {
    const RunResult r = run_on_bytes(c.options, c.input);
    // The fatal check returns from this function only, so the caller's loop still goes on to the
    // next case.
    ASSERT_EQ(r.status, 0) << c.what;
    for (const Found& f : c.expected) {
        const auto got = texts_under(r.out, f.name);
        EXPECT_EQ(got, f.texts) << c.what << " under " << narrow(f.name) << ": got" << show(got)
                                << ", expected" << show(f.texts);
    }
}

// Built by count because a plain literal would end at its first zero. Put on both sides, it makes
// the text begin and end at a break and not at the edges of the file.
const std::string NUL2(2, '\0');

TEST(DoubleByteExecutable, RealTextUnderItsCodePage) {
    const std::u16string japanese = u"日本語のテキストを探します。";
    const std::u16string simplified = u"这是一段简体中文文本。";
    // Expected under GB18030 alone, as the yen sign is 81 30 84 36 there and GBK has no four-byte
    // codes. The euro sign is the two bytes a2 e3.
    const std::u16string gb18030_text = u"价格为¥一百元，约合€十四。";  // ¥ is four bytes
    const std::u16string traditional = u"這是一段繁體中文的文字。";
    // The spaces and the full stop are ASCII, single bytes 20 and 2e among the two-byte syllables,
    // and must not split the run.
    const std::u16string korean = u"한국어 텍스트를 찾습니다.";
    const TextCase cases[] = {
        {"Shift_JIS",
         "-qdsJ",
         NUL2 +
             hex_bytes("93 fa 96 7b 8c ea 82 cc 83 65 83 4c 83 58 83 67 82 f0 92 54 82 b5 82 dc 82 "
                       "b7 81 42") +
             NUL2,
         {{SHIFT_JIS, {japanese}}, {MAC_JAPANESE, {japanese}}}},
        {"EUC-JP",
         "-qdsJ",
         NUL2 +
             hex_bytes("c6 fc cb dc b8 ec a4 ce a5 c6 a5 ad a5 b9 a5 c8 a4 f2 c3 b5 a4 b7 a4 de a4 "
                       "b9 a1 a3") +
             NUL2,
         {{EUC_JP, {japanese}}}},
        {"GBK",
         "-qdsZ",
         NUL2 + hex_bytes("d5 e2 ca c7 d2 bb b6 ce bc f2 cc e5 d6 d0 ce c4 ce c4 b1 be a1 a3") +
             NUL2,
         {{GBK, {simplified}}, {GB18030, {simplified}}}},
        {"GB18030",
         "-qdsZ",
         NUL2 +
             hex_bytes("bc db b8 f1 ce aa 81 30 84 36 d2 bb b0 d9 d4 aa a3 ac d4 bc ba cf a2 e3 ca "
                       "ae cb c4 a1 a3") +
             NUL2,
         {{GB18030, {gb18030_text}}}},
        {"Big5",
         "-qdsZ",
         NUL2 +
             hex_bytes("b3 6f ac 4f a4 40 ac 71 c1 63 c5 e9 a4 a4 a4 e5 aa ba a4 e5 a6 72 a1 43") +
             NUL2,
         {{BIG5, {traditional}}}},
        {"EUC-KR",
         "-qdsK",
         NUL2 +
             hex_bytes(
                 "c7 d1 b1 b9 be ee 20 c5 d8 bd ba c6 ae b8 a6 20 c3 a3 bd c0 b4 cf b4 d9 2e") +
             NUL2,
         {{EUC_KR, {korean}}, {WANSUNG, {korean}}, {UHC, {korean}}}},
    };
    for (const TextCase& c : cases) expect_found(c);
}

TEST(DoubleByteExecutable, WhereTheTablesPartWays) {
    // The letters around each sequence are counted against the shortest run of four. "ABCD" and
    // "EFGH" are long enough to appear on their own when the sequence splits the run. "ABC" and
    // "D" are not, so those cases print the string only if the bytes between them decode. After A2
    // A4 in big5, the pair A4 45 uses up the "E", and U+4E5D with "FGH" makes just four. The Johab
    // case expects three separate jamo, not one composed syllable. The Taiwan cases use "0", all
    // encodings.
    const TextCase cases[] = {
        // a space is no trail byte: lost with the lead byte, it splits the run
        {"81 5C", "-qdsJ", "ABCD" + hex_bytes("81 5C") + "EFG", {{SHIFT_JIS, {u"ABCD―EFG"}}}},
        {"81 20: the space begins the next run",
         "-qdsJ",
         "ABCD" + hex_bytes("81 20") + "EFGH",
         {{SHIFT_JIS, {u"ABCD", u" EFGH"}}}},
        {"EUC-JP JIS X 0212 in two bytes",
         "-qdsJ",
         "ABCD" + hex_bytes("A2 2F") + "EFGH",
         {{EUC_JP, {u"ABCD˘EFGH"}}}},
        {"EUC-JP three-byte form",
         "-qdsJ",
         "ABCD" + hex_bytes("8F A2 AF") + "EFGH",
         {{EUC_JP, {u"ABCD", u"EFGH"}}}},
        // GB18030 four bytes; broken at the fourth byte, the third begins anew
        {"GB18030 four bytes",
         "-qdsZ",
         "ABCD" + hex_bytes("81 30 81 30") + "EF",
         {{GB18030, {u"ABCD\u0080EF"}}, {GBK, {u"ABCD"}}}},
        {"GB18030 broken four bytes",
         "-qdsZ",
         "ABCD" + hex_bytes("81 30 81 40") + "EFGH",
         {{GB18030, {u"ABCD", u"丂EFGH"}}}},
        {"big5 duplicate left out: A4 begins a pair with the E",
         "-qdsZ",
         "ABCD" + hex_bytes("A2 A4") + "EFGH",
         {{BIG5, {u"ABCD", u"\u4E5DFGH"}}}},
        {"big5 box drawing",
         "-qdsZ",
         "ABCD" + hex_bytes("F9 F9") + "EFGH",
         {{BIG5, {u"ABCD═EFGH"}}}},
        {"Wansung correction",
         "-qdsK",
         "ABC" + hex_bytes("B4 D3") + "D",
         {{EUC_KR, {u"ABC\uB2D6D"}}, {WANSUNG, {u"ABC\uB2D6D"}}, {UHC, {u"ABC\uB2D2D"}}}},
        {"Johab jamo",
         "-qdsK",
         "AB" + hex_bytes("88 41 84 61 84 42") + "CD",
         {{JOHAB, {u"AB\u1100\u1161\u11A8CD"}}}},
        // the Taiwan pages' first codes
        {"CNS A1A1", "-qds0", "ABC" + hex_bytes("A1 A1") + "D", {{CNS, {u"ABC\u3000D"}}}},
        {"TCA and Eten 8130",
         "-qds0",
         "ABC" + hex_bytes("81 30") + "D",
         {{TCA, {u"ABC\u3000D"}}, {ETEN, {u"ABC\u3000D"}}}},
        {"IBM5550 8140", "-qds0", "ABC" + hex_bytes("81 40") + "D", {{IBM5550, {u"ABC\u3000D"}}}},
        {"TeleText A4A1", "-qds0", "ABC" + hex_bytes("A4 A1") + "D", {{TELETEXT, {u"ABC\u50BED"}}}},
        {"Wang 8D30", "-qds0", "ABC" + hex_bytes("8D 30") + "D", {{WANG, {u"ABC\u3000D"}}}},
    };
    // The same bytes can stand in several cases with different results: 81 30 is a whole character
    // in TCA and Eten but only the first half of a four-byte code in GB18030.
    for (const TextCase& c : cases) expect_found(c);
}

}  // namespace
}  // namespace velmorat::test
