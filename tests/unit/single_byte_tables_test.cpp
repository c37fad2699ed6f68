// The one-byte code pages as the program walks them: the values that tell the
// platform's table from the published base or from another edition, the
// entry filter, T.61's accent pairs, and the rules that build the lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "build_trie.h"
#include "families.h"
#include "mapping_file.h"
#include "single_byte_rules.h"
#include "tables/table_blob.h"
#include "test_support.h"

namespace velmorat::gen {
namespace {

using test::decode_all;
using test::decode_text;
using test::DecodedChar;

const std::vector<TableSpec>& one_byte_pages() {
    static const std::vector<TableSpec> pages = [] {
        set_mapping_dir(VELMORAT_MAPPING_DIR);
        std::vector<TableSpec> all = single_byte_tables();
        std::vector<TableSpec> grids = full_grid_tables();
        all.insert(all.end(), std::make_move_iterator(grids.begin()),
                   std::make_move_iterator(grids.end()));
        return all;
    }();
    return pages;
}

// Every single-byte page reaches the program exactly as the generator made
// it, and each page is its own table.
TEST(SingleByteTables, EmbeddedTriesAreTheGeneratedLists) {
    ASSERT_EQ(one_byte_pages().size(), 96u);
    std::size_t entries = 0;
    for (const TableSpec& t : one_byte_pages()) {
        SCOPED_TRACE(t.label);
        const std::vector<TrieNode> expected = build_trie(t.entries);
        const auto embedded = record_trie(t.record);
        ASSERT_EQ(embedded.size(), expected.size());
        EXPECT_EQ(std::memcmp(embedded.data(), expected.data(), expected.size() * sizeof(TrieNode)),
                  0);
        entries += t.entries.size();
    }
    EXPECT_EQ(entries, 20874u);
}

constexpr std::uint32_t NONE = NO_CHAR;

struct ByteCase {
    int record;
    const char* what;
    std::uint8_t byte;
    std::uint32_t code_point;  // NONE: the byte yields nothing
};

// Bytes where a wrong source, edition or filter shows.
const ByteCase BYTE_CASES[] = {
    {0, "IBM037 question mark has no entry", 0x6F, NONE},
    {0, "IBM037 0x15 is NEL", 0x15, 0x0085},
    {0, "IBM037 0x25 is line feed", 0x25, NONE},
    {0, "IBM037 0x07 is DEL", 0x07, 0x007F},
    {28, "IBM01047 swaps 0x15", 0x15, NONE},
    {28, "IBM01047 swaps 0x25", 0x25, 0x0085},
    {95, "IBM00924 swaps 0x15", 0x15, NONE},
    {95, "IBM00924 swaps 0x25", 0x25, 0x0085},
    {95, "IBM00924 euro", 0x9F, 0x20AC},
    {95, "IBM00924 drops three quarters", 0xB9, NONE},
    {27, "IBM1026 feminine ordinal", 0x9A, 0x00AA},
    {78, "IBM273 macron, not overline", 0xBC, 0x00AF},
    {88, "IBM424 bullet", 0xB3, 0x2022},
    {84, "IBM290 half-width katakana", 0x81, 0xFF71},
    {89, "IBM833 won sign", 0xE0, 0x20A9},
    {90, "IBM-Thai drops the second tone-mark code", 0x51, NONE},
    {90, "IBM-Thai keeps the first", 0xED, 0x0E48},
    {41, "windows-1252 question mark", 0x3F, 0x003F},
    {41, "windows-1252 euro", 0x80, 0x20AC},
    {41, "windows-1252 C1 fill", 0x81, 0x0081},
    {41, "windows-1252 DEL", 0x7F, 0x007F},
    {41, "windows-1252 tab", 0x09, NONE},
    {42, "windows-1253 private use", 0xAA, 0xF8F9},
    {44, "windows-1255 added point", 0xCA, 0x05BA},
    {16, "IBM864 percent", 0x25, 0x0025},
    {1, "IBM437 micro sign", 0xE6, 0x00B5},
    {49, "macintosh ohm sign", 0xBD, 0x2126},
    {49, "macintosh euro", 0xDB, 0x20AC},
    {49, "macintosh Apple logo", 0xF0, 0xF8FF},
    {53, "x-mac-arabic right-to-left space", 0xA0, 0xF827},
    {55, "x-mac-greek", 0x9C, 0x00AD},
    {59, "x-mac-ukrainian keeps ghe with upturn", 0xA2, 0x0490},
    {56, "x-mac-cyrillic cent", 0xA2, 0x00A2},
    {108, "iso-8859-7 euro to private use", 0xA4, 0xF7C2},
    {109, "iso-8859-8 left-to-right mark", 0xFD, 0xF7BF},
    {109, "iso-8859-8 overline", 0xAF, 0x203E},
    {102, "iso-8859-1 C1", 0x85, 0x0085},
    {101, "koi8-u short u", 0xAE, 0x045E},
    {71, "x-IA5 currency sign", 0x24, 0x00A4},
    {71, "x-IA5 nabla", 0x7F, 0x2207},
    {75, "us-ascii DEL", 0x7F, 0x007F},
    {75, "us-ascii high byte", 0x80, NONE},
    {74, "x-IA5-Norwegian", 0x7E, 0x007C},
    {60, "x-mac-thai DEL", 0x7F, NONE},
    {86, "IBM420 dash cell", 0x53, NONE},
    {100, "21027 letter H is private use", 0xC8, 0xF8E5},
    {77, "ISO 6937 acute accent", 0xC2, 0x00B4},
    {77, "ISO 6937 dollar", 0x24, NONE},
    {76, "T.61 dollar", 0x24, NONE},
    {76, "T.61 0xC9", 0xC9, NONE},
    {76, "T.61 0xCC", 0xCC, NONE},
};

TEST(SingleByteTables, TellingBytes) {
    for (const ByteCase& c : BYTE_CASES) {
        SCOPED_TRACE(c.what);
        const auto decoded = decode_all(c.record, std::string(1, static_cast<char>(c.byte)));
        if (c.code_point == NONE) {
            EXPECT_TRUE(decoded.empty());
        } else {
            ASSERT_EQ(decoded.size(), 1u);
            EXPECT_EQ(decoded[0], (DecodedChar{0, 1, c.code_point}));
        }
    }
}

std::string all_bytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(SingleByteTables, NoPageDecodesAControlBelowSpaceAndOnlyAsciiPagesTheQuestionMark) {
    for (const TableSpec& t : one_byte_pages()) {
        SCOPED_TRACE(t.label);
        for (const DecodedChar& c : decode_all(t.record, all_bytes())) {
            EXPECT_GE(c.code_point, 0x20u);
            if (c.code_point == 0x3F) {
                EXPECT_EQ(c.position, 0x3Fu);
            }
        }
    }
}

TEST(SingleByteTables, VisualAndLogicalHebrewDecodeAlike) {
    EXPECT_EQ(decode_all(109, all_bytes()), decode_all(113, all_bytes()));
    EXPECT_EQ(decode_all(109, all_bytes()).size(), 224u);
}

TEST(SingleByteTables, SevenBitPagesDecodeNothingAbove0x7F) {
    for (const int record : {71, 72, 73, 74, 75}) {
        const auto decoded = decode_all(record, all_bytes());
        ASSERT_EQ(decoded.size(), 96u);
        EXPECT_EQ(decoded.front().position, 0x20u);
        EXPECT_EQ(decoded.back().position, 0x7Fu);
    }
}

// T.61: an accent byte waits for its base letter; what it cannot pair with is
// dropped with it.
TEST(SingleByteTables, T61AccentPairs) {
    const int t61 = 76;
    EXPECT_EQ(decode_all(t61, "\xC2\x65"), (std::vector<DecodedChar>{{1, 2, 0x00E9}}));
    EXPECT_EQ(decode_all(t61, "\xC2 "), (std::vector<DecodedChar>{{1, 2, 0x00B4}}));
    EXPECT_EQ(decode_all(t61, "\xC5\xE1"), (std::vector<DecodedChar>{{1, 2, 0x01E2}}));
    EXPECT_EQ(decode_all(t61, "\xCF\x6A"), (std::vector<DecodedChar>{{1, 2, 0x01F0}}));
    EXPECT_EQ(decode_all(t61, "\xC8\x74"), (std::vector<DecodedChar>{{1, 2, 0x1E97}}));
    EXPECT_TRUE(decode_all(t61, "\xC2\x42").empty());  // no B with acute
    EXPECT_TRUE(decode_all(t61, "\xC1\x4E").empty());  // N with grave is left out
    EXPECT_TRUE(decode_all(t61, "\xC2\xE1").empty());  // so is Æ with acute
    EXPECT_EQ(decode_all(t61, "\xC1\xC2\x41"), (std::vector<DecodedChar>{{2, 1, 0x0041}}));
    EXPECT_EQ(decode_text(t61, "caf\xC2\x65!"), u"caf\u00E9!");
    // The one-byte entries stay one byte long.
    EXPECT_EQ(decode_all(t61, "\xA4\xE0"),
              (std::vector<DecodedChar>{{0, 1, 0x0024}, {1, 1, 0x2126}}));
}

TEST(SingleByteTables, T61TrieShape) {
    const auto trie = record_trie(76);
    EXPECT_EQ(trie.size(), 475u);
    EXPECT_EQ(trie[0].child_count, 220u);
    std::size_t accents = 0, pairs = 0;
    for (std::uint32_t i = 0; i < trie[0].child_count; ++i) {
        const TrieNode& child = trie[trie[0].first_child + i];
        if (child.value != NO_VALUE) continue;
        ++accents;
        pairs += child.child_count;
    }
    EXPECT_EQ(accents, 13u);
    EXPECT_EQ(pairs, 254u);
}

TEST(SingleByteTables, Iso6937AccentsAreCharactersOfTheirOwn) {
    EXPECT_EQ(decode_all(77, "\xC2\x65"),
              (std::vector<DecodedChar>{{0, 1, 0x00B4}, {1, 1, 0x0065}}));
    EXPECT_EQ(decode_text(77, "\xC8\xCA\xC7"), u"\u0308\u030A\uF8F8");
}

// The rules themselves.

TEST(SingleByteRules, FilterKeepsDelC1AndPrivateUseButNoC0NorAStrayQuestionMark) {
    ByteMap map = empty_byte_map();
    map[0x00] = 0x0000;
    map[0x0A] = 0x000A;
    map[0x3F] = 0x003F;
    map[0x6F] = 0x003F;
    map[0x7F] = 0x007F;
    map[0x81] = 0x0081;
    map[0xA0] = 0x00A0;
    map[0xF0] = 0xF8FF;
    std::vector<std::pair<int, std::uint32_t>> kept;
    for (const TrieEntry& e : one_byte_entries(map)) kept.emplace_back(e.bytes[0], e.code_point);
    EXPECT_EQ(kept, (std::vector<std::pair<int, std::uint32_t>>{
                        {0x3F, 0x3F}, {0x7F, 0x7F}, {0x81, 0x81}, {0xA0, 0xA0}, {0xF0, 0xF8FF}}));
}

TEST(SingleByteRules, ChangeRangesCountUpInByteOrder) {
    const Changes fill = c1_fill({{0x81, 0x82}, {0x8D, 0x8D}});
    ASSERT_EQ(fill.size(), 3u);
    EXPECT_EQ(fill[2].byte, 0x8D);
    EXPECT_EQ(fill[2].to, 0x8Du);
    const Changes pua = consecutive({{0xDB, 0xDC}, {0xFC, 0xFC}}, NO_CHAR, 0xF8C1);
    ASSERT_EQ(pua.size(), 3u);
    EXPECT_EQ(pua[2].byte, 0xFC);
    EXPECT_EQ(pua[2].to, 0xF8C3u);
}

using SingleByteRulesDeathTest = ::testing::Test;

TEST_F(SingleByteRulesDeathTest, ABaseOfAnotherEditionStopsTheBuild) {
    ByteMap map = empty_byte_map();
    map[0xBD] = 0x2126;  // already the platform's character
    EXPECT_EXIT(apply_changes("macintosh", map, one(0xBD, 0x03A9, 0x2126)),
                ::testing::ExitedWithCode(1), "macintosh: base holds U\\+2126 at 0xBD");
}

}  // namespace
}  // namespace velmorat::gen
