// The technical-string model: the committed model reads (and a damaged one
// does not), the strings programs hold are found whole, junk and base64 stay
// below the threshold, and technical pieces sit among the judge's as they
// should.
#include "text/technical_strings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tables/technical_model_data.h"

namespace velmorat::text {
namespace {

std::u32string chars_of(const std::string& s) {
    std::u32string c;
    for (const char b : s) c += static_cast<char32_t>(static_cast<unsigned char>(b));
    return c;
}

std::vector<JudgedPiece> technical(const std::u32string& c, Background b, double floor) {
    std::vector<JudgedPiece> out;
    technical_pieces(c.data(), c.size(), b, 4, floor, out);
    return out;
}

TEST(TechnicalModel, TheCommittedModelReadsAndADamagedOneDoesNot) {
    const std::string committed(technical_model_text());
    ASSERT_TRUE(read_technical_model(committed).has_value());
    const auto damaged = [&](const std::string& from, const std::string& to) {
        std::string text = committed;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        return read_technical_model(text).has_value();
    };
    EXPECT_FALSE(damaged("\nrow start ", "\nrow 41 "));             // a row twice, one missing
    EXPECT_FALSE(damaged("\nmodel utf16be\n", "\nmodel utf16\n"));  // no such model
    EXPECT_FALSE(damaged("alphabet 09 0A", "alphabet 0A 09"));      // not the alphabet
    EXPECT_FALSE(damaged("\nrow 41 ", "\nrow 41 5 "));              // a value too many, above 0
    EXPECT_FALSE(damaged("\nrow 41 ", "\nrow 41 -99999 "));         // out of range
    EXPECT_FALSE(read_technical_model(committed.substr(0, committed.size() / 2)).has_value());
}

// Strings of real programs, none of them from the files the model was made
// of, each alone as in a binary's string table.
TEST(TechnicalStrings, StringsProgramsHoldAreFoundWhole) {
    struct Case {
        std::string text;
        bool through_a_page;  // strong enough through a page; all are through UTF-16
    };
    const std::vector<Case> cases = {
        {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", true},
        {"C:\\Users\\admin\\Documents\\report.docx", true},
        {"Software\\Wine\\Fonts", true},
        {"(%p)->(count=%lu)", true},
        {"%s: %s: not in gzip format", true},
        {"LCMapStringW", false},
        {"&New\tCtrl+N", false},
        {"Cu&t\tCtrl+X", false},
        {"IUnknown", false},
        {"<b>Type:</b>", false},
        {"%zu bytes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::u32string chars = U"\x01" + chars_of(c.text) + U"\x01";
        for (const Background b : {Background::bytes, Background::utf16le}) {
            if (b == Background::bytes && !c.through_a_page) continue;
            const std::vector<JudgedPiece> found = technical(chars, b, KEEP_SCORE);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].begin, 1u);
            EXPECT_EQ(found[0].end, 1 + c.text.size());
            EXPECT_TRUE(found[0].technical);
        }
    }
}

TEST(TechnicalStrings, RandomBytesAndBase64StayBelowTheThreshold) {
    std::mt19937 gen(11);
    std::string bytes(1 << 20, '\0');
    for (char& b : bytes) b = static_cast<char>(gen() & 0xFF);
    EXPECT_TRUE(technical(chars_of(bytes), Background::bytes, KEEP_SCORE).empty());
    std::u32string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    EXPECT_TRUE(technical(units, Background::utf16le, KEEP_SCORE).empty());

    // 64 KiB of base64 lines, as in a mail's attachment
    static const char LETTERS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string base64;
    while (base64.size() < (1 << 16)) {
        for (int k = 0; k < 76; ++k) base64 += LETTERS[gen() % 64];
        base64 += '\n';
    }
    EXPECT_LE(technical(chars_of(base64), Background::bytes, KEEP_SCORE).size(), 3u);
}

// Through a page, ASCII between letters beyond it is part of another text
// (the ASCII of UTF-8 read as windows-1252): not a string of its own.
TEST(TechnicalStrings, AStretchThatLettersJoinIsNotAStringThroughAPage) {
    const std::u32string misread = U"Gr\u00C3\u00BC\u00C3\u0178e aus K\u00C3\u00B6ln, wir sehen";
    EXPECT_TRUE(technical(misread, Background::bytes, WEAK_SCORE).empty());
    const std::u32string apart = U"\x02Software\\Wine\\Fonts\x02";
    EXPECT_EQ(technical(apart, Background::bytes, WEAK_SCORE).size(), 1u);
}

TEST(TechnicalStrings, MergeTakesThePlaceOfWhatItHoldsAndGivesWayToWhatReachesBeyond) {
    const auto piece = [](std::size_t b, std::size_t e, double s, bool t = false) {
        return JudgedPiece{b, e, s, -1, t};
    };
    // (Characters of the alphabet but at 21 and 22, which are not.)
    const std::u32string ascii(64, U'a');
    std::u32string glued = ascii;
    glued[21] = U'\u8004';
    glued[22] = U'\u8004';
    struct Case {
        const char* what;
        std::vector<JudgedPiece> judged, technical, merged;
        std::u32string chars;
    };
    const std::vector<Case> cases = {
        {"a path the judge read as its words",
         {piece(0, 8, 0.6), piece(9, 14, 0.7), piece(30, 35, 0.9)},
         {piece(0, 20, 0.99, true)},
         {piece(0, 20, 0.99, true), piece(30, 35, 0.9)},
         ascii},
        {"a longer reading of the judge's stays",
         {piece(0, 40, 0.8)},
         {piece(5, 20, 0.99, true)},
         {piece(0, 40, 0.8)},
         ascii},
        {"one that reaches beyond by one character of the alphabet stays",
         {piece(5, 21, 0.8)},
         {piece(5, 20, 0.99, true)},
         {piece(5, 21, 0.8)},
         ascii},
        {"one glued to two characters outside the alphabet before it gives way",
         {piece(21, 30, 0.8)},
         {piece(23, 30, 0.99, true)},
         {piece(23, 30, 0.99, true)},
         glued},
        {"one that goes on with them after it stays",
         {piece(5, 23, 0.8)},
         {piece(5, 21, 0.99, true)},
         {piece(5, 23, 0.8)},
         glued},
        {"a weak reading that reaches beyond gives way to a kept technical string",
         {piece(4, 20, 0.46)},
         {piece(5, 20, 0.99, true)},
         {piece(5, 20, 0.99, true)},
         ascii},
        {"the same span: the higher score",
         {piece(3, 10, 0.95)},
         {piece(3, 10, 0.7, true)},
         {piece(3, 10, 0.95)},
         ascii},
        {"alone among nothing",
         {piece(0, 4, 0.9)},
         {piece(10, 20, 0.8, true)},
         {piece(0, 4, 0.9), piece(10, 20, 0.8, true)},
         ascii},
        {"a word it holds weighs on its score",
         {piece(2, 6, 0.97)},
         {piece(0, 12, 0.6, true)},
         {piece(0, 12, 0.97, true)},
         ascii},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<JudgedPiece> judged = c.judged, room;
        merge_technical(c.chars.data(), judged, c.technical, room);
        EXPECT_EQ(judged, c.merged);
    }
}

}  // namespace
}  // namespace velmorat::text
