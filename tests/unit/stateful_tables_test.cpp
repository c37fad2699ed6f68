// The stateful tables hold each character as the whole sequence that writes it
// alone from the initial state; these cases pin what that means for real input
// (a shifted run, a base64 run, a script switch) as the trie walks it.
#include <gtest/gtest.h>

#include <vector>

#include "build_trie.h"
#include "families.h"
#include "mapping_file.h"
#include "tables/decoder_step.h"

namespace velmorat::gen {
namespace {

// A character the trie gave out: position is the index of the byte that completed it and depth is
// the number of bytes it took. {4, 5} thus covers bytes 0 to 4.
struct Emitted {
    std::size_t position;
    std::uint32_t depth;
    std::uint32_t code_point;
    bool operator==(const Emitted&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to show a mismatch with the code
// point in hexadecimal.
void PrintTo(const Emitted& e, std::ostream* os) {
    *os << "{pos " << e.position << ", depth " << e.depth << ", U+" << std::hex << e.code_point
        << "}";
}

// Both members are indexed by record number. A record for which no table was made keeps an empty
// trie.
struct Built {
    TableSet made;
    std::vector<std::vector<TrieNode>> tries = std::vector<std::vector<TrieNode>>(RECORD_COUNT);
};

// Builds the tables once, on first use, and keeps them for the whole run.
const Built& built() {
    static const Built* b = [] {
        set_mapping_dir(VELMORAT_MAPPING_DIR);
        auto* out = new Built;
        auto add = [&](std::vector<TableSpec> tables) {
            for (TableSpec& t : tables) out->made[t.record] = std::move(t);
        };
        // The order matters: the Taiwan tables are made from the set filled so far, and the
        // stateful ones from the set with both earlier groups in it. The tries come last, when
        // every table is in its slot.
        add(double_byte_tables());
        add(taiwan_tables(out->made));
        add(stateful_tables(out->made));
        for (int r = 0; r < RECORD_COUNT; ++r)
            if (out->made[r]) out->tries[r] = build_trie(out->made[r]->entries);
        return out;
    }();
    return *b;
}

// Walks the bytes one at a time from the root, node 0, with current carrying the place in the trie
// from step to step. A depth of 0 means the byte completed nothing: it is either waiting for more
// or dropped. The record must be one that built() made a table for.
std::vector<Emitted> decode(int record, const std::vector<std::uint8_t>& bytes) {
    const std::vector<TrieNode>& trie = built().tries[record];
    std::vector<Emitted> out;
    std::uint32_t current = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const Decoded d = decoder_step(trie.data(), current, bytes[i]);
        if (d.depth != 0) out.push_back({i, d.depth, d.code_point});
    }
    return out;
}

struct Case {
    const char* what;
    int record;
    std::vector<std::uint8_t> bytes;
    std::vector<Emitted> expected;
};

void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.record, c.bytes), c.expected);
    }
}

// The three Japanese tables differ in how they write halfwidth katakana: the first as fullwidth
// cells, the second after ESC ( I, the third after ESC ( J and SO.
constexpr int JP_NO_KANA = ISO_2022_JP, JP_KANA = CSISO2022JP, JP_KANA_SO = ISO_2022_JP_SO_SI,
              KR = ISO_2022_KR, CN = X_CP50227, TW = ISO_2022_TRADITIONAL_CHINESE, HZ = HZ_GB_2312,
              ISCII_DE = X_ISCII_DE, ISCII_TA = X_ISCII_TA, ISCII_AS = X_ISCII_AS;

// In +AOk- the three letters carry 18 bits, 16 for U+00E9 and two of padding. The closing dash is
// part of the entry, so the character comes out at index 4 with depth 5. When another letter
// stands where the dash should be, the entry fails, the bytes so far give nothing, and the rest is
// read from the root as direct letters.
TEST(StatefulTables, Utf7CharacterStandsAloneInItsBase64Run) {
    run_cases({
        {"+AOk- is U+00E9", UTF7, {0x2B, 0x41, 0x4F, 0x6B, 0x2D}, {{4, 5, 0xE9}}},
        {"+- is the plus sign", UTF7, {0x2B, 0x2D}, {{1, 2, 0x2B}}},
        {"a lone surrogate decodes", UTF7, {0x2B, 0x32, 0x41, 0x41, 0x2D}, {{4, 5, 0xD800}}},
        {"+/8- ends the BMP", UTF7, {0x2B, 0x2F, 0x2F, 0x38, 0x2D}, {{4, 5, 0xFFFF}}},
        {"two characters in one run: the bytes after the first, directly",
         UTF7,
         {0x2B, 0x41, 0x4F, 0x6B, 0x41, 0x4F, 0x6B, 0x2D},
         {{4, 1, 0x41}, {5, 1, 0x4F}, {6, 1, 0x6B}, {7, 1, 0x2D}}},
        {"tilde and DEL are never direct", UTF7, {0x7E, 0x7F}, {}},
        {"direct letters and the question mark", UTF7, {0x41, 0x3F}, {{0, 1, 0x41}, {1, 1, 0x3F}}},
    });
}

TEST(StatefulTables, Utf7HasOneEntryForEveryBmpCodePointFromSpace) {
    const TableSpec& t = *built().made[UTF7];
    // One entry for each value from U+0020 to U+FFFF, lone surrogates included: 65504 in all.
    EXPECT_EQ(t.entries.size(), 0x10000u - 0x20u);
    // The root's children are the possible first bytes: the characters written directly, and the
    // plus sign that opens a run.
    EXPECT_EQ(built().tries[UTF7][0].child_count, 73);
}

// A node with a value gives out its character at once, even when longer entries continue below it,
// and the walk returns to the root. That is why B3 E9 comes out as two characters. A script switch
// is part of a three-byte entry, EF 43 B3, so it does not last: the next B3 is Devanagari again.
TEST(StatefulTables, IsciiNuktaAndScriptSwitch) {
    run_cases({
        {"A1 has a value, so A1 E9 never reaches U+0950",
         ISCII_DE,
         {0xA1, 0xE9},
         {{0, 1, 0x0901}, {1, 1, 0x093C}}},
        {"B3 E9 is KA and NUKTA, never U+0958",
         ISCII_DE,
         {0xB3, 0xE9},
         {{0, 1, 0x0915}, {1, 1, 0x093C}}},
        {"a Tamil table has no nukta of its own", ISCII_TA, {0xB3, 0xE9}, {{0, 1, 0x0B95}}},
        {"the switch covers one character",
         ISCII_DE,
         {0xEF, 0x43, 0xB3, 0xB3},
         {{2, 3, 0x0995}, {3, 1, 0x0915}}},
        {"Assamese has no default script", ISCII_AS, {0xB3}, {}},
        {"Assamese writes Bengali with its switch", ISCII_AS, {0xEF, 0x43, 0xB3}, {{2, 3, 0x0995}}},
        {"0x46 is no script code: it is the letter", ISCII_AS, {0xEF, 0x46, 0xB3}, {{1, 1, 0x46}}},
        {"C1 bytes are characters", ISCII_DE, {0x7F, 0x85}, {{0, 1, 0x7F}, {1, 1, 0x85}}},
    });
}

TEST(StatefulTables, IsciiKeepsTheNuktaFormsThatNeverDecode) {
    // The loop needs the ISCII records to be numbered without a gap from X_ISCII_DE to X_ISCII_PA.
    for (int r = X_ISCII_DE; r <= X_ISCII_PA; ++r) {
        SCOPED_TRACE(r);
        std::size_t value_with_children = 0;
        // Counts nodes that are a character and also the start of a longer entry. The walk stops
        // at their value, so the entries below them stay in the table without being reached.
        for (const TrieNode& n : built().tries[r])
            if (n.value != NO_VALUE && n.child_count > 0) ++value_with_children;
        EXPECT_EQ(value_with_children, 48u);
    }
}

// An entry holds the opening escape, the pair and the closing ESC ( B, so the character appears at
// the final B: index 7, depth 8 for JIS X 0208. JIS X 0212 has a longer opening escape and takes
// nine bytes.
TEST(StatefulTables, Iso2022JapaneseDecodesOnlyALoneCharacter) {
    const std::vector<std::uint8_t> jis0208 = {0x1B, 0x24, 0x42, 0x30, 0x6C, 0x1B, 0x28, 0x42};
    const std::vector<std::uint8_t> jis0212 = {0x1B, 0x24, 0x28, 0x44, 0x22,
                                               0x2F, 0x1B, 0x28, 0x42};
    const std::vector<std::uint8_t> two_in_one = {0x1B, 0x24, 0x42, 0x30, 0x6C,
                                                  0x30, 0x6C, 0x1B, 0x28, 0x42};
    const std::vector<std::uint8_t> cell_2522 = {0x1B, 0x24, 0x42, 0x25, 0x22, 0x1B, 0x28, 0x42};
    const std::vector<std::uint8_t> kana_i = {0x1B, 0x28, 0x49, 0x31, 0x1B, 0x28, 0x42};
    const std::vector<std::uint8_t> kana_so = {0x1B, 0x28, 0x4A, 0x0E, 0x31, 0x1B, 0x28, 0x42};
    for (int r : {JP_NO_KANA, JP_KANA, JP_KANA_SO}) {
        run_cases({{"JIS X 0208", r, jis0208, {{7, 8, 0x4E00}}},
                   {"JIS X 0212, the longest sequence", r, jis0212, {{8, 9, 0x02D8}}}});
    }
    // With two pairs in one designation, the second 0x30 stands where ESC is due, so the entry
    // breaks and 0x30 and 0x6C come out as ASCII. The last three bytes tell the tables apart. In
    // the folding table nothing starts with ESC (, so the parenthesis comes out at index 8. In the
    // other two ESC ( may open katakana, so the parenthesis waits and is lost when B does not fit.
    run_cases({
        {"two in one designation, folding table",
         JP_NO_KANA,
         two_in_one,
         {{5, 1, 0x30}, {6, 1, 0x6C}, {8, 1, 0x28}, {9, 1, 0x42}}},
        {"two in one designation", JP_KANA, two_in_one, {{5, 1, 0x30}, {6, 1, 0x6C}, {9, 1, 0x42}}},
        {"two in one designation, SO/SI",
         JP_KANA_SO,
         two_in_one,
         {{5, 1, 0x30}, {6, 1, 0x6C}, {9, 1, 0x42}}},
        {"halfwidth A takes the fullwidth cell", JP_NO_KANA, cell_2522, {{7, 8, 0xFF71}}},
        {"fullwidth A", JP_KANA, cell_2522, {{7, 8, 0x30A2}}},
        {"fullwidth A, SO/SI", JP_KANA_SO, cell_2522, {{7, 8, 0x30A2}}},
        {"ESC ( I katakana", JP_KANA, kana_i, {{6, 7, 0xFF71}}},
        {"ESC ( J SO katakana", JP_KANA_SO, kana_so, {{7, 8, 0xFF71}}},
        {"ESC ( I is not katakana in the SO/SI table",
         JP_KANA_SO,
         kana_i,
         {{2, 1, 0x49}, {3, 1, 0x31}, {6, 1, 0x42}}},
    });
}

// JP_NO_KANA writes halfwidth katakana as their fullwidth cells, so it has no
// ESC ( sequence but the closing ESC ( B.
TEST(StatefulTables, Iso2022JapaneseWithoutKatakanaHasNoEscapeParenthesisPrefix) {
    // Looks at the first two bytes of each entry; the closing escape sits at the end of longer
    // ones. The length check keeps one-byte entries out.
    for (const TrieEntry& e : built().made[JP_NO_KANA]->entries)
        EXPECT_FALSE(e.length > 1 && e.bytes[0] == 0x1B && e.bytes[1] == 0x28);
}

// An entry runs from the designation through SO to the first pair, seven bytes, and has no SI. The
// walk is then back at the root, so later pairs in the run are read as single ASCII bytes, and the
// SI at index 11 gives nothing. A designation the table does not know breaks at its last byte,
// which comes out as a letter: 0x43 at index 3.
TEST(StatefulTables, Iso2022ShiftedRunDecodesOnlyItsFirstPair) {
    run_cases({
        {"Korean shifted run",
         KR,
         {0x1B, 0x24, 0x29, 0x43, 0x0E, 0x21, 0x21, 0x21, 0x21, 0x21, 0x22, 0x0F, 0x41},
         {{6, 7, 0x3000}, {7, 1, 0x21}, {8, 1, 0x21}, {9, 1, 0x21}, {10, 1, 0x22}, {12, 1, 0x41}}},
        {"SO without the designation", KR, {0x0E, 0x21, 0x21}, {{1, 1, 0x21}, {2, 1, 0x21}}},
        {"Simplified Chinese",
         CN,
         {0x1B, 0x24, 0x29, 0x41, 0x0E, 0x52, 0x3B, 0x52, 0x3B},
         {{6, 7, 0x4E00}, {7, 1, 0x52}, {8, 1, 0x3B}}},
        {"Traditional Chinese plane 1",
         TW,
         {0x1B, 0x24, 0x29, 0x47, 0x0E, 0x44, 0x21},
         {{6, 7, 0x4E00}}},
        {"Traditional Chinese plane 2",
         TW,
         {0x1B, 0x24, 0x2A, 0x48, 0x0E, 0x21, 0x21},
         {{6, 7, 0x4E42}}},
        {"a Korean designation in the Chinese table",
         CN,
         {0x1B, 0x24, 0x29, 0x43, 0x0E, 0x52, 0x3B},
         {{3, 1, 0x43}, {5, 1, 0x52}, {6, 1, 0x3B}}},
        {"DEL is a character", KR, {0x7F}, {{0, 1, 0x7F}}},
    });
}

// The entry is ~{ and one pair, four bytes, without the closing ~}. The second 0x52 is therefore
// plain ASCII. When ~} arrives the tilde waits for a partner, the brace is none, and so the tilde
// is dropped and the brace comes out by itself at index 7.
TEST(StatefulTables, HzTildeForms) {
    run_cases({
        {"~{ pair, then ASCII, ~} is the brace",
         HZ,
         {0x7E, 0x7B, 0x52, 0x3B, 0x52, 0x20, 0x7E, 0x7D, 0x41},
         {{3, 4, 0x4E00}, {4, 1, 0x52}, {5, 1, 0x20}, {7, 1, 0x7D}, {8, 1, 0x41}}},
        {"~~ is the tilde", HZ, {0x7E, 0x7E}, {{1, 2, 0x7E}}},
        {"a lone tilde is dropped", HZ, {0x7E, 0x41}, {{1, 1, 0x41}}},
        {"no single byte above 0x7F", HZ, {0x80, 0x81, 0xFF}, {}},
    });
}

}  // namespace
}  // namespace velmorat::gen
