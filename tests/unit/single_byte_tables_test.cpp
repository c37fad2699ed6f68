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

// The list is built on the first call and kept in a function-local static, so the returned
// reference stays good for the whole run and each test sees the same specs. The mapping directory
// is set before either builder runs. The grid specs are moved over because their own vector is
// thrown away straight after.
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
    // Each page's trie is rebuilt from its entry list and held against the embedded trie of the
    // same record, so a change to the rules without regenerated tables fails here under the page's
    // label.
    for (const TableSpec& t : one_byte_pages()) {
        SCOPED_TRACE(t.label);
        const std::vector<TrieNode> expected = build_trie(t.entries);
        const auto embedded = record_trie(t.record);
        // The sizes have to match before the memcmp, which reads expected.size() nodes from both
        // sides. ASSERT_EQ leaves the test on a mismatch, so a shorter embedded trie is not read
        // past its end.
        ASSERT_EQ(embedded.size(), expected.size());
        EXPECT_EQ(std::memcmp(embedded.data(), expected.data(), expected.size() * sizeof(TrieNode)),
                  0);
        entries += t.entries.size();
    }
    // The total over the 96 pages catches an entry gained or lost in the generator itself, which
    // the comparison above cannot see because both of its sides would change together.
    EXPECT_EQ(entries, 20874u);
}

constexpr std::uint32_t NONE = NO_CHAR;

// One row of the table below: a single byte given to one record's table, and the character it must
// yield. The text in what names the row when it fails.
struct ByteCase {
    int record;
    const char* what;
    std::uint8_t byte;
    std::uint32_t code_point;  // NONE: the byte yields nothing
};

// Bytes where a wrong source, edition or filter shows.
const ByteCase BYTE_CASES[] = {
    {IBM037, "IBM037 question mark has no entry", 0x6F, NONE},
    {IBM037, "IBM037 0x15 is NEL", 0x15, 0x0085},
    {IBM037, "IBM037 0x25 is line feed", 0x25, NONE},
    {IBM037, "IBM037 0x07 is DEL", 0x07, 0x007F},
    {IBM01047, "IBM01047 swaps 0x15", 0x15, NONE},
    {IBM01047, "IBM01047 swaps 0x25", 0x25, 0x0085},
    {IBM00924, "IBM00924 swaps 0x15", 0x15, NONE},
    {IBM00924, "IBM00924 swaps 0x25", 0x25, 0x0085},
    {IBM00924, "IBM00924 euro", 0x9F, 0x20AC},
    {IBM00924, "IBM00924 drops three quarters", 0xB9, NONE},
    {IBM1026, "IBM1026 feminine ordinal", 0x9A, 0x00AA},
    {IBM273, "IBM273 macron, not overline", 0xBC, 0x00AF},
    {IBM424, "IBM424 bullet", 0xB3, 0x2022},
    {IBM290, "IBM290 half-width katakana", 0x81, 0xFF71},
    {X_EBCDIC_KOREAN_EXTENDED, "IBM833 won sign", 0xE0, 0x20A9},
    {IBM_THAI, "IBM-Thai drops the second tone-mark code", 0x51, NONE},
    {IBM_THAI, "IBM-Thai keeps the first", 0xED, 0x0E48},
    {WINDOWS_1252, "windows-1252 question mark", 0x3F, 0x003F},
    {WINDOWS_1252, "windows-1252 euro", 0x80, 0x20AC},
    {WINDOWS_1252, "windows-1252 C1 fill", 0x81, 0x0081},
    {WINDOWS_1252, "windows-1252 DEL", 0x7F, 0x007F},
    {WINDOWS_1252, "windows-1252 tab", 0x09, NONE},
    {WINDOWS_1253, "windows-1253 private use", 0xAA, 0xF8F9},
    {WINDOWS_1255, "windows-1255 added point", 0xCA, 0x05BA},
    {IBM864, "IBM864 percent", 0x25, 0x0025},
    {IBM437, "IBM437 micro sign", 0xE6, 0x00B5},
    {MACINTOSH, "macintosh ohm sign", 0xBD, 0x2126},
    {MACINTOSH, "macintosh euro", 0xDB, 0x20AC},
    {MACINTOSH, "macintosh Apple logo", 0xF0, 0xF8FF},
    {X_MAC_ARABIC, "x-mac-arabic right-to-left space", 0xA0, 0xF827},
    {X_MAC_GREEK, "x-mac-greek", 0x9C, 0x00AD},
    {X_MAC_UKRAINIAN, "x-mac-ukrainian keeps ghe with upturn", 0xA2, 0x0490},
    {X_MAC_CYRILLIC, "x-mac-cyrillic cent", 0xA2, 0x00A2},
    {ISO_8859_7, "iso-8859-7 euro to private use", 0xA4, 0xF7C2},
    {ISO_8859_8, "iso-8859-8 left-to-right mark", 0xFD, 0xF7BF},
    {ISO_8859_8, "iso-8859-8 overline", 0xAF, 0x203E},
    {ISO_8859_1, "iso-8859-1 C1", 0x85, 0x0085},
    {KOI8_U, "koi8-u short u", 0xAE, 0x045E},
    {X_IA5, "x-IA5 currency sign", 0x24, 0x00A4},
    {X_IA5, "x-IA5 nabla", 0x7F, 0x2207},
    {US_ASCII, "us-ascii DEL", 0x7F, 0x007F},
    {US_ASCII, "us-ascii high byte", 0x80, NONE},
    {X_IA5_NORWEGIAN, "x-IA5-Norwegian", 0x7E, 0x007C},
    {X_MAC_THAI, "x-mac-thai DEL", 0x7F, NONE},
    {IBM420, "IBM420 dash cell", 0x53, NONE},
    {CP21027, "21027 letter H is private use", 0xC8, 0xF8E5},
    {X_CP20269, "ISO 6937 acute accent", 0xC2, 0x00B4},
    {X_CP20269, "ISO 6937 dollar", 0x24, NONE},
    {X_CP20261, "T.61 dollar", 0x24, NONE},
    {X_CP20261, "T.61 0xC9", 0xC9, NONE},
    {X_CP20261, "T.61 0xCC", 0xCC, NONE},
};

// Each byte is decoded alone. NONE asks for an empty result; otherwise there must be exactly one
// character, at position 0 and one byte long.
TEST(SingleByteTables, TellingBytes) {
    for (const ByteCase& c : BYTE_CASES) {
        SCOPED_TRACE(c.what);
        const auto decoded = decode_all(c.record, std::string(1, static_cast<char>(c.byte)));
        if (c.code_point == NONE) {
            EXPECT_TRUE(decoded.empty());
        } else {
            // Stops this test before decoded[0] is read from an empty list.
            ASSERT_EQ(decoded.size(), 1u);
            EXPECT_EQ(decoded[0], (DecodedChar{0, 1, c.code_point}));
        }
    }
}

// Byte b sits at index b, so a decoded character's position is also the value of the byte that
// completed it. The counter is an int because an eight-bit one would wrap at 255 and the loop
// would not end.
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
                // A question mark may come from byte 0x3F alone. An EBCDIC page that let its 0x6F
                // through would fail here with position 0x6F.
                EXPECT_EQ(c.position, 0x3Fu);
            }
        }
    }
}

TEST(SingleByteTables, VisualAndLogicalHebrewDecodeAlike) {
    EXPECT_EQ(decode_all(ISO_8859_8, all_bytes()), decode_all(ISO_8859_8_I, all_bytes()));
    // 224 is 256 less the 32 bytes below 0x20.
    EXPECT_EQ(decode_all(ISO_8859_8, all_bytes()).size(), 224u);
}

TEST(SingleByteTables, SevenBitPagesDecodeNothingAbove0x7F) {
    // The 96 characters are the bytes 0x20 to 0x7F. With the first at 0x20 and the last at 0x7F, a
    // high byte that decoded would show as a later position or a larger count. The size is
    // asserted first because front() and back() need a list that is not empty.
    for (const int record : {X_IA5, X_IA5_GERMAN, X_IA5_SWEDISH, X_IA5_NORWEGIAN, US_ASCII}) {
        const auto decoded = decode_all(record, all_bytes());
        ASSERT_EQ(decoded.size(), 96u);
        EXPECT_EQ(decoded.front().position, 0x20u);
        EXPECT_EQ(decoded.back().position, 0x7Fu);
    }
}

// T.61: an accent byte waits for its base letter; a byte it cannot pair with
// breaks the pair and stands on its own.
TEST(SingleByteTables, T61AccentPairs) {
    const int t61 = X_CP20261;
    // The position is that of the last byte and the length counts both: 0xC2 at index 0 yields
    // nothing yet, then 0x65 at index 1 completes é as {1, 2}.
    EXPECT_EQ(decode_all(t61, "\xC2\x65"), (std::vector<DecodedChar>{{1, 2, 0x00E9}}));
    // An accent followed by a space gives the accent as a character of its own, here U+00B4.
    EXPECT_EQ(decode_all(t61, "\xC2 "), (std::vector<DecodedChar>{{1, 2, 0x00B4}}));
    // The base need not be ASCII: 0xE1 is Æ on this page, and with the accent 0xC5 it gives
    // U+01E2.
    EXPECT_EQ(decode_all(t61, "\xC5\xE1"), (std::vector<DecodedChar>{{1, 2, 0x01E2}}));
    EXPECT_EQ(decode_all(t61, "\xCF\x6A"), (std::vector<DecodedChar>{{1, 2, 0x01F0}}));
    EXPECT_EQ(decode_all(t61, "\xC8\x74"), (std::vector<DecodedChar>{{1, 2, 0x1E97}}));
    // no B with acute; N with grave is left out, and so is Æ with acute
    EXPECT_EQ(decode_all(t61, "\xC2\x42"), (std::vector<DecodedChar>{{1, 1, 0x0042}}));
    // The length of 1 shows that the pair broke: 0xC1 leaves no character behind, and 0x4E is read
    // again from the root as a plain N.
    EXPECT_EQ(decode_all(t61, "\xC1\x4E"), (std::vector<DecodedChar>{{1, 1, 0x004E}}));
    EXPECT_EQ(decode_all(t61, "\xC2\xE1"), (std::vector<DecodedChar>{{1, 1, 0x00C6}}));
    // an accent after an accent waits in its place
    EXPECT_EQ(decode_all(t61, "\xC1\xC2\x41"), (std::vector<DecodedChar>{{2, 2, 0x00C1}}));
    EXPECT_EQ(decode_text(t61, "caf\xC2\x65!"), u"caf\u00E9!");
    // The one-byte entries stay one byte long.
    EXPECT_EQ(decode_all(t61, "\xA4\xE0"),
              (std::vector<DecodedChar>{{0, 1, 0x0024}, {1, 1, 0x2126}}));
}

// The numbers account for the whole trie: 1 root, 220 first bytes and 254 second bytes make 475
// nodes, so nothing lies deeper than two bytes. Of the 220 first bytes, 13 are accents and the
// other 207 are characters by themselves.
TEST(SingleByteTables, T61TrieShape) {
    const auto trie = record_trie(X_CP20261);
    EXPECT_EQ(trie.size(), 475u);
    EXPECT_EQ(trie[0].child_count, 220u);
    std::size_t accents = 0, pairs = 0;
    for (std::uint32_t i = 0; i < trie[0].child_count; ++i) {
        const TrieNode& child = trie[trie[0].first_child + i];
        // A first byte with a value is a complete character. One without a value can only lead to
        // a pair, so it counts as an accent and its children are its base letters.
        if (child.value != NO_VALUE) continue;
        ++accents;
        pairs += child.child_count;
    }
    EXPECT_EQ(accents, 13u);
    EXPECT_EQ(pairs, 254u);
}

TEST(SingleByteTables, Iso6937AccentsAreCharactersOfTheirOwn) {
    // The same two bytes make one é on the T.61 page. Here 0xC2 has a value of its own, so it
    // comes out at once and the letter follows as a second character.
    EXPECT_EQ(decode_all(X_CP20269, "\xC2\x65"),
              (std::vector<DecodedChar>{{0, 1, 0x00B4}, {1, 1, 0x0065}}));
    EXPECT_EQ(decode_text(X_CP20269, "\xC8\xCA\xC7"), u"\u0308\u030A\uF8F8");
}

// The rules themselves.

TEST(SingleByteRules, FilterKeepsDelC1AndPrivateUseButNoC0NorAStrayQuestionMark) {
    // Eight bytes are set and five survive. 0x00 and 0x0A fall as controls below space, and 0x6F
    // falls because it gives a question mark from a byte other than 0x3F. The kept entries are
    // expected in byte order.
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
    // Both ends of a range count, so 0x81 to 0x82 gives two changes and 0x8D to 0x8D gives one.
    // Each C1 byte is filled with its own value.
    const Changes fill = c1_fill({{0x81, 0x82}, {0x8D, 0x8D}});
    ASSERT_EQ(fill.size(), 3u);
    EXPECT_EQ(fill[2].byte, 0x8D);
    EXPECT_EQ(fill[2].to, 0x8Du);
    // The count runs on across the gap between ranges: 0xDB gets U+F8C1, 0xDC gets U+F8C2, and
    // 0xFC gets U+F8C3 without starting over.
    const Changes pua = consecutive({{0xDB, 0xDC}, {0xFC, 0xFC}}, NO_CHAR, 0xF8C1);
    ASSERT_EQ(pua.size(), 3u);
    EXPECT_EQ(pua[2].byte, 0xFC);
    EXPECT_EQ(pua[2].to, 0xF8C3u);
}

using SingleByteRulesDeathTest = ::testing::Test;

// A change names the character it expects to replace. This one expects U+03A9 at 0xBD, finds
// U+2126 and exits with code 1. EXPECT_EXIT runs the call in a child process, so the exit does not
// end the test program. The message is matched as a regular expression, hence the escaped plus.
TEST_F(SingleByteRulesDeathTest, ABaseOfAnotherEditionStopsTheBuild) {
    ByteMap map = empty_byte_map();
    map[0xBD] = 0x2126;  // already the platform's character
    EXPECT_EXIT(apply_changes("macintosh", map, one(0xBD, 0x03A9, 0x2126)),
                ::testing::ExitedWithCode(1), "macintosh: base holds U\\+2126 at 0xBD");
}

}  // namespace
}  // namespace velmorat::gen
