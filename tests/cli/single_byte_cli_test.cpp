// The one-byte code pages through the built executable: real text found
// under the right names, and the bytes that break a run or do not.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace velmorat::test {
namespace {

// Every slot selected, dump mode, standard output.
const char* const ALL_SLOTS = "-qds0";

// The names under which a text came out whole.
std::set<std::u16string> names_with(const std::string& out, const std::u16string& text) {
    // Whole strings are compared, so a name does not count when the text is only part of a longer
    // string or comes out in pieces. A name that gives the text twice is held once.
    std::set<std::u16string> names;
    for (const auto& [name, block_text] : split_blocks(out))
        if (block_text == text) names.insert(name);
    return names;
}

// The first sentence has all 33 Russian letters in lower case, so one wrong letter cell in a code
// page is enough to change the text.
const std::u16string RUSSIAN =
    u"Съешь же ещё этих мягких французских булок, да выпей чаю. Широкая электрификация южных "
    u"губерний даст мощный толчок подъёму сельского хозяйства.";
// The umlauts and the sharp s are what tells a German code page from its relatives; the plain
// letters alone would fit many of them.
const std::u16string GERMAN =
    u"Falsches Üben von Xylophonmusik quält jeden größeren Zwerg. Zwölf Boxkämpfer jagen "
    u"Viktor quer über den großen Sylter Deich.";

// The same paragraphs as encoded by an independent converter.
const std::string RUSSIAN_CP866 =
    "\x91\xEA\xA5\xE8\xEC\x20\xA6\xA5\x20\xA5\xE9\xF1\x20\xED\xE2\xA8\xE5\x20\xAC\xEF\xA3\xAA\xA8"
    "\xE5"
    "\x20\xE4\xE0\xA0\xAD\xE6\xE3\xA7\xE1\xAA\xA8\xE5\x20\xA1\xE3\xAB\xAE\xAA\x2C\x20\xA4\xA0\x20"
    "\xA2"
    "\xEB\xAF\xA5\xA9\x20\xE7\xA0\xEE\x2E\x20\x98\xA8\xE0\xAE\xAA\xA0\xEF\x20\xED\xAB\xA5\xAA\xE2"
    "\xE0"
    "\xA8\xE4\xA8\xAA\xA0\xE6\xA8\xEF\x20\xEE\xA6\xAD\xEB\xE5\x20\xA3\xE3\xA1\xA5\xE0\xAD\xA8\xA9"
    "\x20"
    "\xA4\xA0\xE1\xE2\x20\xAC\xAE\xE9\xAD\xEB\xA9\x20\xE2\xAE\xAB\xE7\xAE\xAA\x20\xAF\xAE\xA4\xEA"
    "\xF1"
    "\xAC\xE3\x20\xE1\xA5\xAB\xEC\xE1\xAA\xAE\xA3\xAE\x20\xE5\xAE\xA7\xEF\xA9\xE1\xE2\xA2\xA0\x2E";
// A code page spends one byte on a character, so the three Russian strings are equally long and
// differ only in their values. Written as escapes, they do not depend on the encoding of this
// source file.
const std::string RUSSIAN_KOI8_R =
    "\xF3\xDF\xC5\xDB\xD8\x20\xD6\xC5\x20\xC5\xDD\xA3\x20\xDC\xD4\xC9\xC8\x20\xCD\xD1\xC7\xCB\xC9"
    "\xC8"
    "\x20\xC6\xD2\xC1\xCE\xC3\xD5\xDA\xD3\xCB\xC9\xC8\x20\xC2\xD5\xCC\xCF\xCB\x2C\x20\xC4\xC1\x20"
    "\xD7"
    "\xD9\xD0\xC5\xCA\x20\xDE\xC1\xC0\x2E\x20\xFB\xC9\xD2\xCF\xCB\xC1\xD1\x20\xDC\xCC\xC5\xCB\xD4"
    "\xD2"
    "\xC9\xC6\xC9\xCB\xC1\xC3\xC9\xD1\x20\xC0\xD6\xCE\xD9\xC8\x20\xC7\xD5\xC2\xC5\xD2\xCE\xC9\xCA"
    "\x20"
    "\xC4\xC1\xD3\xD4\x20\xCD\xCF\xDD\xCE\xD9\xCA\x20\xD4\xCF\xCC\xDE\xCF\xCB\x20\xD0\xCF\xC4\xDF"
    "\xA3"
    "\xCD\xD5\x20\xD3\xC5\xCC\xD8\xD3\xCB\xCF\xC7\xCF\x20\xC8\xCF\xDA\xD1\xCA\xD3\xD4\xD7\xC1\x2E";
const std::string RUSSIAN_CP1251 =
    "\xD1\xFA\xE5\xF8\xFC\x20\xE6\xE5\x20\xE5\xF9\xB8\x20\xFD\xF2\xE8\xF5\x20\xEC\xFF\xE3\xEA\xE8"
    "\xF5"
    "\x20\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8\xF5\x20\xE1\xF3\xEB\xEE\xEA\x2C\x20\xE4\xE0\x20"
    "\xE2"
    "\xFB\xEF\xE5\xE9\x20\xF7\xE0\xFE\x2E\x20\xD8\xE8\xF0\xEE\xEA\xE0\xFF\x20\xFD\xEB\xE5\xEA\xF2"
    "\xF0"
    "\xE8\xF4\xE8\xEA\xE0\xF6\xE8\xFF\x20\xFE\xE6\xED\xFB\xF5\x20\xE3\xF3\xE1\xE5\xF0\xED\xE8\xE9"
    "\x20"
    "\xE4\xE0\xF1\xF2\x20\xEC\xEE\xF9\xED\xFB\xE9\x20\xF2\xEE\xEB\xF7\xEE\xEA\x20\xEF\xEE\xE4\xFA"
    "\xB8"
    "\xEC\xF3\x20\xF1\xE5\xEB\xFC\xF1\xEA\xEE\xE3\xEE\x20\xF5\xEE\xE7\xFF\xE9\xF1\xF2\xE2\xE0\x2E";
const std::string GERMAN_IBM273 =
    "\xC6\x81\x93\xA2\x83\x88\x85\xA2\x40\x5A\x82\x85\x95\x40\xA5\x96\x95\x40\xE7\xA8\x93\x96\x97"
    "\x88"
    "\x96\x95\x94\xA4\xA2\x89\x92\x40\x98\xA4\xC0\x93\xA3\x40\x91\x85\x84\x85\x95\x40\x87\x99\x6A"
    "\xA1"
    "\x85\x99\x85\x95\x40\xE9\xA6\x85\x99\x87\x4B\x40\xE9\xA6\x6A\x93\x86\x40\xC2\x96\xA7\x92\xC0"
    "\x94"
    "\x97\x86\x85\x99\x40\x91\x81\x87\x85\x95\x40\xE5\x89\x92\xA3\x96\x99\x40\x98\xA4\x85\x99\x40"
    "\xD0"
    "\x82\x85\x99\x40\x84\x85\x95\x40\x87\x99\x96\xA1\x85\x95\x40\xE2\xA8\x93\xA3\x85\x99\x40\xC4"
    "\x85"
    "\x89\x83\x88\x4B";

// The long strings are held by reference, not copied, so they must outlive the fixture; the
// constants above live as long as the program.
struct Fixture {
    const char* what;
    const std::string& bytes;
    const std::u16string& text;
    // KOI8-U spells Russian as KOI8-R does; IBM01141 is IBM273 with the euro.
    std::set<std::u16string> names;
};

// All slots run over the same bytes, and the set of names must match exactly: a missing encoding
// fails the test, and so does an extra one that happens to decode the same text.
TEST(SingleByteExecutable, RealTextIsFoundUnderItsEncodingsNames) {
    const Fixture fixtures[] = {
        {"cp866", RUSSIAN_CP866, RUSSIAN, {u"cp866,OEM Russian; Cyrillic (DOS)"}},
        {"KOI8-R",
         RUSSIAN_KOI8_R,
         RUSSIAN,
         {u"koi8-r,Russian (KOI8-R); Cyrillic (KOI8-R)",
          u"koi8-u,Ukrainian (KOI8-U); Cyrillic (KOI8-U)"}},
        {"windows-1251",
         RUSSIAN_CP1251,
         RUSSIAN,
         {u"windows-1251,ANSI Cyrillic; Cyrillic (Windows)"}},
        {"IBM273",
         GERMAN_IBM273,
         GERMAN,
         {u"IBM273,IBM EBCDIC Germany",
          u"IBM01141,IBM EBCDIC Germany (20273 + Euro symbol); IBM EBCDIC (Germany-Euro)"}},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.what);
        // Between zero bytes, as text sits in a binary file.
        const RunResult r =
            run_on_bytes(ALL_SLOTS, std::string(8, '\0') + f.bytes + std::string(8, '\0'));
        EXPECT_EQ(r.status, 0);
        // The text must come out without anything added at its ends, so this also checks that the
        // zero bytes around it do not join the string.
        EXPECT_EQ(names_with(r.out, f.text), f.names);
    }
}

// These are the complete heading lines of the output blocks, name and description together. They
// serve as keys for finding an encoding's strings, so a change in one character finds nothing.
const std::u16string IBM037 = u"IBM037,IBM EBCDIC US-Canada";
const std::u16string IBM01047 = u"IBM01047,IBM EBCDIC Latin 1/Open System";
const std::u16string IBM00924 = u"IBM00924,IBM EBCDIC Latin 1/Open System (1047 + Euro symbol)";
const std::u16string WINDOWS_1252 = u"windows-1252,ANSI Latin 1; Western European (Windows)";
const std::u16string US_ASCII = u"us-ascii,US-ASCII (7-bit)";
const std::u16string IA5 =
    u"x-IA5,IA5 (IRV International Alphabet No. 5, 7-bit); Western European (IA5)";
const std::u16string T61 = u"x-cp20261,T.61";
const std::u16string ISO6937 = u"x-cp20269,ISO 6937 Non-Spacing Accent";
const std::u16string MAC_THAI = u"x-mac-thai,Thai (Mac)";
const std::u16string IBM420 = u"IBM420,IBM EBCDIC Arabic";

// The expected strings stand in the order of the output, and a text that occurs twice must be
// listed twice.
struct RunCase {
    const char* what;
    std::string input;
    std::u16string name;
    std::vector<std::u16string> texts;
};

// Where a run is meant to break, at least four characters stand on either side of the break, so
// both halves come out as strings of their own.
TEST(SingleByteExecutable, WhatBreaksARun) {
    const std::string hell_q_worl = "\xC8\x85\x93\x93\x6F\xE6\x96\x99\x93";  // EBCDIC Hell?Worl
    // One input tells the two layouts apart, because U+0085 stays inside a string while a line
    // feed ends it. In IBM037 byte 0x15 joins the first two groups and 0x25 cuts off the third; in
    // 1047 and 924 the first group is cut off and the last two are joined.
    const std::string nel_lf = "\xC1\xC2\xC3\xC4\x15\xC5\xC6\xC7\xC8\x25\xC1\xC2\xC3\xC4";
    // Some literals are split after an escape because a hex escape takes in all the hex digits
    // that follow: "\x80cdef" would be read as one number. The byte 0xC2 shows three outcomes:
    // before "e" in T.61 the two bytes become one character, before "B" it is dropped and ends the
    // run, and in ISO 6937 it is a character by itself.
    const RunCase cases[] = {
        {"the EBCDIC question mark breaks a run", hell_q_worl, IBM037, {u"Hell", u"Worl"}},
        {"the ASCII one does not", "Hell?Worl", WINDOWS_1252, {u"Hell?Worl"}},
        {"C1 fill: four undefined bytes make a run",
         "\x81\x81\x81\x81",
         WINDOWS_1252,
         {u"\u0081\u0081\u0081\u0081"}},
        {"NEL at 0x15, line feed at 0x25", nel_lf, IBM037, {u"ABCD\u0085EFGH", u"ABCD"}},
        {"exchanged in 1047", nel_lf, IBM01047, {u"ABCD", u"EFGH\u0085ABCD"}},
        {"and in 924", nel_lf, IBM00924, {u"ABCD", u"EFGH\u0085ABCD"}},
        {"US-ASCII stops at 0x80",
         "ab$\x7F\x80"
         "cdef",
         US_ASCII,
         {u"ab$\u007F", u"cdef"}},
        {"IA5 has its own 0x24 and 0x7F",
         "ab$\x7F\x80"
         "cdef",
         IA5,
         {u"ab\u00A4\u2207", u"cdef"}},
        {"a T.61 accent pair joins the run",
         "caf\xC2"
         "e ok",
         T61,
         {u"caf\u00E9 ok"}},
        {"an accent without its pair breaks the run; the letter begins the next",
         "abcd\xC2"
         "Befgh",
         T61,
         {u"abcd", u"Befgh"}},
        {"ISO 6937 accents are characters",
         "caf\xC2"
         "e",
         ISO6937,
         {u"caf\u00B4e"}},
        {"a dash cell breaks a run", "Text\x83more", MAC_THAI, {u"Text", u"more"}},
        {"in an EBCDIC grid too",
         "\xC1\xC2\xC3\xC4\x53\xC5\xC6\xC7\xC8",
         IBM420,
         {u"ABCD", u"EFGH"}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = run_on_bytes(ALL_SLOTS, c.input);
        // Every slot has decoded the input, but only the strings of the encoding named in the case
        // are looked at. Their number and order count too, so a stray extra string fails.
        EXPECT_EQ(texts_under(r.out, c.name), c.texts);
    }
}

TEST(SingleByteExecutable, VisualAndLogicalHebrewWriteTheSameText) {
    std::string bytes;
    // The counter is an int because an unsigned char could never reach 0x100 and the loop would
    // not end.
    for (int b = 0x20; b < 0x100; ++b) bytes += static_cast<char>(b);
    const RunResult r = run_on_bytes(ALL_SLOTS, bytes);
    const auto visual = texts_under(r.out, u"iso-8859-8,ISO 8859-8 Hebrew; Hebrew (ISO-Visual)");
    // The next line reads the first element, so the test must stop here if there is none.
    ASSERT_EQ(visual.size(), 1u);
    // From 0x20 to 0xFF there are 256 - 32 = 224 bytes, and 224 characters in one string mean that
    // no byte broke the run, not even one without a letter.
    EXPECT_EQ(visual[0].size(), 224u);
    // Equal strings show that the visual variant is written in the order of its bytes, just as the
    // logical one is, without turning the Hebrew letters round.
    EXPECT_EQ(texts_under(r.out, u"iso-8859-8-i,ISO 8859-8 Hebrew; Hebrew (ISO-Logical)"), visual);
}

}  // namespace
}  // namespace velmorat::test
