// The shift states of ISO-2022-JP, -KR, -CN, HZ and UTF-7: what each shift,
// line end, bad byte and unknown escape does to the text around it. Each case
// lists the stretches of adjacent characters the bytes decode to; a dropped
// byte shows as a break between stretches. (SO and SI are written \016 and
// \017: a hex escape would swallow the digits after it.)
#include <gtest/gtest.h>

#include <memory>

#include "engine/hz_decoder.h"
#include "engine/iso2022_cn_decoder.h"
#include "engine/iso2022_jp_decoder.h"
#include "engine/iso2022_kr_decoder.h"
#include "engine/utf7_decoder.h"
#include "stream_decoding.h"

namespace velmorat::test {
namespace {

// A string_view or u32string made from a plain literal ends at its first zero byte, so cases that
// contain one pass their length explicitly.
struct Case {
    const char* label;
    std::string_view bytes;
    std::vector<std::u32string> runs;
};

// One decoder takes all the cases in turn, so nothing may survive from one stream to the next. The
// katakana case, for example, ends with its set still designated, and the case after it expects
// plain ASCII.
void check_cases(StreamDecoder& decoder, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(runs_of(decode(decoder, bytes_of(c.bytes))), c.runs);
    }
}

TEST(Iso2022JpDecoder, KeepsItsSetAcrossBadBytesAndStartsAfreshAtUnknownEscapes) {
    // Known escapes leave no break: "a", ESC $ B and the pair $3 give the single stretch "aこ". A
    // dropped byte does break it, and after an unknown escape only ESC is dropped, so "(Z$s" comes
    // out as text. A pair that names an empty cell is consumed whole, which keeps the next pair
    // aligned.
    const std::vector<Case> cases = {
        {"an eight-bit byte in JIS X 0208", "a\x1b$B$3\x80$s\x1b(B", {U"aこ", U"ん"}},
        {"a space in JIS X 0208", "\x1b$B$3 $s\x1b(B", {U"こ", U"ん"}},
        {"a control keeps the set", "\x1b$B$3\t$s\x1b(B", {U"こ\tん"}},
        {"a control after half a pair", "a\x1b$B$\t$s\x1b(B", {U"a", U"\tん"}},
        // A line of ISO-2022-JP ends in ASCII, and a zero byte is no text:
        // both end every designation.
        {"a line end: ASCII again", "\x1b$B$3\n$s", {U"こ\n$s"}},
        {"a zero byte: ASCII again",
         std::string_view("\x1b$B$3\0$s", 8),
         {std::u32string(U"こ\0$s", 4)}},
        {"a zero byte ends Roman",
         std::string_view("\x1b(J\\\0\\", 6),
         {std::u32string(U"¥\0\\", 3)}},
        {"a cell that holds nothing", "a\x1b$B)!$s", {U"a", U"ん"}},
        {"an unknown escape: ASCII again", "\x1b$B$3\x1b(Z$s", {U"こ", U"(Z$s"}},
        {"an escape cut by another", "a\x1b\x1b$B$3", {U"a", U"こ"}},
        {"katakana by ESC ( I ends at 0x5F", "\x1b(I1_`", {U"ｱﾟ"}},
        {"eight-bit bytes in ASCII", "ab\244\242cd", {U"ab", U"cd"}},
    };
    // The same table runs through both variants, because the SO and SI setting must change nothing
    // for input that contains neither byte.
    for (const bool shift_out : {false, true}) {
        SCOPED_TRACE(shift_out ? "with SO and SI" : "without SO and SI");
        Iso2022JpDecoder decoder(shift_out);
        check_cases(decoder, cases);
    }
}

TEST(Iso2022JpDecoder, ShiftsOutToKatakanaOnlyInTheVariantThatDefinesIt) {
    // SI goes back to the set designated before SO and not to ASCII: in the first case the
    // backslash after it still reads as the yen sign of Roman.
    const std::vector<Case> shifting = {
        {"katakana between SO and SI, then Roman", "\x1b(J\01612\017ab\\", {U"ｱｲab¥"}},
        {"a line end leaves SO", "\0161\n1", {U"ｱ\n1"}},
        {"a designation leaves SO", "\0161\x1b$B$3", {U"ｱこ"}},
        // a stray SO in binary data: the zero bytes after it end it
        {"zero bytes leave SO",
         std::string_view("\016\0\0%X/%X", 8),
         {std::u32string(U"\0\0%X/%X", 7)}},
    };
    Iso2022JpDecoder windows_50222(true);
    check_cases(windows_50222, shifting);
    // Here SO and SI are output as characters, so the stray SO case gives eight characters where
    // the shifting variant gives seven, and the digits stay digits.
    const std::vector<Case> plain = {
        {"SO and SI are control characters",
         "\0161\0172",
         {U"\x0e"
          U"1\x0f"
          U"2"}},
        {"a stray SO changes nothing",
         std::string_view("\016\0\0%X/%X", 8),
         {std::u32string(U"\x0e\0\0%X/%X", 8)}},
    };
    Iso2022JpDecoder iso_2022_jp(false);
    check_cases(iso_2022_jp, plain);
}

TEST(Iso2022KrDecoder, ShiftsOnlyIntoADesignatedSetAndBackAtLineEnds) {
    // A line end leaves SO but keeps the designation, so a later SO works without a new header. An
    // unknown escape drops both: its tail "$)X!!" is read as ASCII, and the SO after it, with
    // nothing designated, is dropped and shows as a break.
    const std::vector<Case> cases = {
        {"a line end leaves SO", "\x1b$)C\016!!\n!!", {U"\u3000\n!!"}},
        {"the designation holds over lines", "\x1b$)C\016!!\017\n\016!!\017", {U"\u3000\n\u3000"}},
        {"SO with nothing designated", "a\016!!\017", {U"a", U"!!"}},
        {"a control keeps SO", "\x1b$)C\016!!\t!!\017", {U"\u3000\t\u3000"}},
        {"a space in SO", "\x1b$)C\016!! !!\017", {U"\u3000", U"\u3000"}},
        {"an unknown escape forgets the designation",
         "\x1b$)C\016!!\x1b$)X!!\016!!",
         {U"\u3000", U"$)X!!", U"!!"}},
    };
    Iso2022KrDecoder decoder;
    check_cases(decoder, cases);
}

TEST(Iso2022CnDecoder, ForgetsDesignationsAtLineEndsAndSingleShiftsOneCharacter) {
    // Unlike the Korean decoder, a line feed also forgets the designations, so the next SO is
    // dropped and VP stays two letters; a carriage return does neither. SS2 covers one pair and
    // then returns to whatever was active, ASCII in "乂!!" and the SO set in "中乂中".
    const std::vector<Case> cases = {
        {"a line end forgets G1", "\x1b$)A\016VP\017\n\016VP\017", {U"中\n", U"VP"}},
        {"a carriage return keeps SO", "\x1b$)A\016VP\rVP\017", {U"中\r中"}},
        {"SS2 shifts one pair", "\x1b$*H\x1bN!!!!", {U"乂!!"}},
        {"SS2 inside SO", "\x1b$)A\x1b$*H\016VP\x1bN!!VP\017", {U"中乂中"}},
        {"SS2 with nothing in G2", "a\x1bN!!", {U"a", U"N!!"}},
        {"SS2 cut by a line end", "a\x1b$*H\x1bN!\n", {U"a", U"\n"}},
        {"G2 forgotten at a line end", "\x1b$*H\n\x1bN!!", {U"\n", U"N!!"}},
        {"a set not supported here", "\x1b$)E\016!!", {U"$)E", U"!!"}},
    };
    Iso2022CnDecoder decoder;
    check_cases(decoder, cases);
}

TEST(HzDecoder, ReadsTildeEscapesAndReturnsToAsciiAtLineEnds) {
    // A tilde before a line end joins the lines without a break, as "bc" shows. A bare line end
    // inside GB text returns to ASCII and is itself dropped, so the following "<:" comes out as
    // two characters. Shifts that are already in effect are ignored without a break.
    const std::vector<Case> cases = {
        {"tilde, and a line continued", "~{<:~}a~~b~\nc", {U"己a~bc"}},
        {"a tilde that means nothing", "a~xb", {U"a", U"xb"}},
        {"~} outside GB text", "a~}b", {U"ab"}},
        {"~{ inside GB text", "~{<:~{<:~}", {U"己己"}},
        {"a line end inside GB text", "~{<:\n<:~}", {U"己", U"<:"}},
        {"eight-bit bytes inside GB text", "~{<:\xb0\xa1<:~}", {U"己", U"己"}},
        {"a space inside GB text", "~{<: <:~}", {U"己", U"己"}},
        {"a cell that holds nothing", "a~{)!<:~}", {U"a", U"己"}},
    };
    HzDecoder decoder;
    check_cases(decoder, cases);
}

TEST(Utf7Decoder, ClosesRunsAndDropsThoseThatAreNoUtf7) {
    // Base64 digits carry 6 bits and a unit takes 16: AGQ is 18 bits, 0x0064 ("d") and two zero
    // padding bits. AGR leaves the padding 01, and its "d" is dropped too. 2D0A5A holds 0xD83D and
    // 0x00E4, so the lone surrogate is lost while "ä" after it survives.
    const std::vector<Case> cases = {
        {"a dash closes a run and goes", "+AGQ-x", {U"dx"}},
        {"padding bits that are not zero", "a+AGR-y", {U"a", U"y"}},
        {"half a unit", "a+A-b", {U"a", U"b"}},
        {"a plus that opens nothing", "a+!b", {U"a", U"!b"}},
        {"+- is a plus", "+-+-", {U"++"}},
        {"a high surrogate alone, then a unit", "a+2D0A5A-b", {U"a", U"äb"}},
        {"a high surrogate alone at the close", "a+2D0-b", {U"a", U"b"}},
        {"a low surrogate alone", "a+3AA-b", {U"a", U"b"}},
        {"the stream ends inside a run", "a+AGQ", {U"ad"}},
        {"an eight-bit byte closes a run", "+AGQ\351b", {U"d", U"b"}},
        {"every other ASCII byte is itself", "a~\\\x01", {U"a~\\\x01"}},
    };
    // The case that ends inside a run needs the decoder to close it at the end of the stream: the
    // "d" must come out there, and the next case must start outside base64.
    Utf7Decoder decoder;
    check_cases(decoder, cases);
}

}  // namespace
}  // namespace velmorat::test
