// The Chinese, Japanese and Korean multi-byte tables (GB18030 and the Taiwan
// pages among them): what the tables decode, stepped byte by byte as the
// program does, and how the generated lists stand against the code pages'
// own tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "double_byte_list.h"
#include "families.h"
#include "mapping_file.h"
#include "test_support.h"

namespace velmorat::test {
namespace {

using gen::Code;
using gen::CodeList;
using gen::CodePage;
using gen::TableSet;

std::string describe(const std::vector<DecodedChar>& chars) {
    std::string s;
    char buf[48];
    for (const DecodedChar& c : chars) {
        std::snprintf(buf, sizeof buf, " (%llu,%u,U+%04X)",
                      static_cast<unsigned long long>(c.position), c.depth, c.code_point);
        s += buf;
    }
    return s.empty() ? " nothing" : s;
}

struct DecodeCase {
    int record;
    const char* bytes;
    std::vector<DecodedChar> expected;  // (position of the last byte, depth, code point)
};

const std::vector<DecodeCase> DECODE_CASES = {
    // shift_jis: a space is no trail byte: it breaks the pair and is a space;
    // 5C is the backslash alone and part of a character after a lead byte.
    {SHIFT_JIS, "82 A0", {{1, 2, 0x3042}}},
    {SHIFT_JIS, "81 20", {{1, 1, 0x0020}}},
    {SHIFT_JIS, "A0 80 0A 41", {{0, 1, 0xF8F0}, {1, 1, 0x0080}, {3, 1, 0x0041}}},
    {SHIFT_JIS, "5C", {{0, 1, 0x005C}}},
    {SHIFT_JIS, "81 5C", {{1, 2, 0x2015}}},
    // the NEC-selected copy of the IBM extensions is left out: ED begins nothing
    {SHIFT_JIS, "ED 40 FA 5C", {{1, 1, 0x0040}, {3, 2, 0x7E8A}}},
    {SHIFT_JIS, "F0 40 F9 FC", {{1, 2, 0xE000}, {3, 2, 0xE757}}},
    // x-mac-japanese against shift_jis on the bytes they do not share
    {SHIFT_JIS, "FD FF", {{0, 1, 0xF8F1}, {1, 1, 0xF8F3}}},
    {X_MAC_JAPANESE, "FD FF", {{0, 1, 0x00A9}}},
    {X_MAC_JAPANESE, "85 40 87 40", {{1, 2, 0x2460}, {3, 1, 0x0040}}},
    // gb2312 (code page 936): the euro is a single byte; no four-byte codes
    {GB2312, "80", {{0, 1, 0x20AC}}},
    {GB2312, "81 30 81 30", {{1, 1, 0x0030}, {3, 1, 0x0030}}},
    {GB2312, "A2 E3 FE 50", {{1, 2, 0xE76C}, {3, 2, 0xE815}}},
    // GB18030: four-byte codes, and a code broken at its fourth byte going on
    // with its third byte as a lead byte
    {GB18030, "80", {}},
    {GB18030, "81 30 81 30", {{3, 4, 0x0080}}},
    {GB18030, "81 30 81 40", {{3, 2, 0x4E02}}},
    {GB18030, "84 31 A5 30", {{3, 1, 0x0030}}},
    {GB18030, "81 30", {}},
    {GB18030, "84 31 A4 39 90 30 30", {{3, 4, 0xFFFF}, {5, 1, 0x0030}, {6, 1, 0x0030}}},
    {GB18030, "A8 BC 81 35 F4 37", {{1, 2, 0xE7C7}, {5, 4, 0x1E3F}}},
    // the Wansung tables correct one syllable of the unified Hangul code
    {EUC_KR, "B4 D3", {{1, 2, 0xB2D6}}},
    {X_CP20949, "B4 D3", {{1, 2, 0xB2D6}}},
    {X_MAC_KOREAN, "B4 D3", {{1, 2, 0xB2D6}}},
    {KS_C_5601_1987, "B4 D3", {{1, 2, 0xB2D2}}},
    // A2 E6 is no pair in x-mac-korean; E6 A2 is
    {X_MAC_KOREAN, "A2 E6 A2 E7", {{2, 2, 0x6B5F}}},
    {EUC_KR, "A2 E6 A2 E7", {{1, 2, 0x20AC}, {3, 2, 0x00AE}}},
    // Johab: single letters are conjoining jamo; all three fills are nothing
    {JOHAB, "88 41", {{1, 2, 0x1100}}},
    {JOHAB, "84 41", {{1, 1, 0x0041}}},
    {JOHAB, "88 61", {{1, 2, 0xAC00}}},
    {JOHAB, "84 61 84 42", {{1, 2, 0x1161}, {3, 2, 0x11A8}}},
    {JOHAB, "D3 BD DA D4", {{1, 2, 0xD7A3}, {3, 2, 0x115F}}},
    // EUC-JP: JIS X 0212 in two bytes; the standard three-byte form is not
    // decoded
    {EUC_JP, "A2 2F", {{1, 2, 0x02D8}}},
    {EUC_JP, "8F A2 AF", {}},
    {EUC_JP, "A2 37", {{1, 1, 0x0037}}},
    {EUC_JP, "8E B1 AD E0", {{1, 2, 0xFF71}, {3, 2, 0x301E}}},
    // big5: the first copy of the box-drawing pair is left out
    {BIG5, "A2 A4", {}},
    {BIG5, "F9 F9", {{1, 2, 0x2550}}},
    {BIG5, "81 FF", {{1, 1, 0xF8F8}}},
    {BIG5, "C6 A1", {{1, 2, 0xF6B1}}},
    {X_MAC_CHINESETRAD, "FF A1 4B", {{0, 1, 0x2026}, {2, 1, 0x004B}}},
    // the Taiwan pages: their first codes, and their own bytes
    {X_CHINESE_CNS, "A1 A1", {{1, 2, 0x3000}}},
    {X_CP20001, "81 30", {{1, 2, 0x3000}}},
    {X_CHINESE_ETEN, "81 30", {{1, 2, 0x3000}}},
    {X_CP20005, "8D 30", {{1, 2, 0x3000}}},
    {X_CP20003, "81 40", {{1, 2, 0x3000}}},
    {X_CP20004, "A4 A1", {{1, 2, 0x50BE}}},
    {X_CP20001, "81 20", {{1, 1, 0x0020}}},
    {X_CP20001, "30", {{0, 1, 0x0030}}},
    {X_CHINESE_ETEN, "B0", {{0, 1, 0xF8BA}}},
    {X_CHINESE_ETEN, "DD 30", {{1, 2, 0x4E42}}},
    {X_CP20005, "8D B1", {}},
    {X_CP20005, "8D 34", {{1, 2, 0x2024}}},
    {X_CHINESE_CNS, "C2 E4", {}},
    {X_CHINESE_CNS, "C2 E7", {{1, 2, 0x2116}}},
    {X_CHINESE_CNS, "F3 21", {{1, 2, 0xE000}}},
    {X_CP20004, "F6 D4 F6 D9", {{1, 2, 0x3002}, {3, 2, 0xE006}}},
};

TEST(DoubleByteTables, DecodeEdgeCases) {
    for (const DecodeCase& c : DECODE_CASES) {
        const auto got = decode_all(c.record, hex_bytes(c.bytes));
        EXPECT_EQ(got, c.expected) << "record " << c.record << ", bytes " << c.bytes << ": got"
                                   << describe(got) << ", expected" << describe(c.expected);
    }
}

// A lead byte, then a control byte: the control ends the sequence and decodes
// to nothing, and the letter after it decodes on its own.
TEST(DoubleByteTables, ControlByteBreaksEverySequence) {
    const std::pair<int, std::uint8_t> leads[] = {{SHIFT_JIS, 0x81},
                                                  {GB2312, 0x81},
                                                  {KS_C_5601_1987, 0x81},
                                                  {BIG5, 0xA4},
                                                  {JOHAB, 0x88},
                                                  {X_MAC_JAPANESE, 0x81},
                                                  {X_MAC_CHINESETRAD, 0xA4},
                                                  {X_MAC_KOREAN, 0xB0},
                                                  {X_MAC_CHINESESIMP, 0xB0},
                                                  {X_CHINESE_CNS, 0xC4},
                                                  {X_CP20001, 0x81},
                                                  {X_CHINESE_ETEN, 0x81},
                                                  {X_CP20003, 0x81},
                                                  {X_CP20004, 0xA4},
                                                  {X_CP20005, 0x8D},
                                                  {EUC_JP, 0xB0},
                                                  {X_CP20936, 0xB0},
                                                  {X_CP20949, 0xB0},
                                                  {EUC_KR, 0xB0},
                                                  {GB18030, 0x81}};
    for (const auto& [record, lead] : leads)
        for (char control : {'\0', '\t', '\n', '\r', '\x1B', '\x1F'}) {
            std::string bytes{static_cast<char>(lead), control, 'A'};
            EXPECT_EQ(decode_all(record, bytes), (std::vector<DecodedChar>{{2, 1, 'A'}}))
                << "record " << record << ", control " << int(control);
            EXPECT_TRUE(decode_all(record, std::string(1, control)).empty()) << record;
        }
}

// The generated lists, made once for the whole suite.
class DoubleByteLists : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        gen::set_mapping_dir(VELMORAT_MAPPING_DIR);
        made_ = new TableSet;
        for (gen::TableSpec& t : gen::double_byte_tables()) (*made_)[t.record] = std::move(t);
        for (gen::TableSpec& t : gen::taiwan_tables(*made_)) (*made_)[t.record] = std::move(t);
    }
    static void TearDownTestSuite() {
        delete made_;
        made_ = nullptr;
    }
    static CodeList list(int record) { return gen::list_of(*(*made_)[record]); }

    // The codes from 0x20 on where the list and the code page's own table differ.
    static std::vector<Code> differences(int record, const char* code_page) {
        const CodeList ours = list(record);
        const CodePage theirs(code_page);
        std::vector<Code> diff;
        for (Code c = 0x20; c < 0x10000; ++c)
            if (ours.at(c) != theirs.at(c)) diff.push_back(c);
        return diff;
    }

    static TableSet* made_;
};

TableSet* DoubleByteLists::made_ = nullptr;

// Five Taiwan pages are placed from big5 by rule, and the Macintosh pages are
// derived from shift_jis and big5: each must come out as the code page's own
// table, code for code.
TEST_F(DoubleByteLists, DerivedPagesMatchThePlatformTables) {
    const std::pair<int, const char*> derived[] = {{X_CHINESE_CNS, "cp20000"},
                                                   {X_CP20001, "cp20001"},
                                                   {X_CHINESE_ETEN, "cp20002"},
                                                   {X_CP20003, "cp20003"},
                                                   {X_CP20004, "cp20004"},
                                                   {X_CP20005, "cp20005"},
                                                   {X_MAC_JAPANESE, "cp10001"},
                                                   {X_MAC_CHINESETRAD, "cp10002"},
                                                   {X_MAC_CHINESESIMP, "cp10008"},
                                                   {X_CP20936, "cp20936"},
                                                   {X_CP20949, "cp20949"},
                                                   {EUC_KR, "cp51949"},
                                                   {JOHAB, "cp1361"}};
    for (const auto& [record, page] : derived)
        EXPECT_EQ(differences(record, page), std::vector<Code>{}) << page;
    // the old Macintosh Korean table still has the euro and the registered sign
    EXPECT_EQ(differences(X_MAC_KOREAN, "cp10003"), (std::vector<Code>{0xA2E6, 0xA2E7}));
}

TEST_F(DoubleByteLists, EucJpHasNoSingleBytesAbove7F) {
    // the code page's table decodes 80..9F, A0 and FF as single bytes; the
    // table does not, so 8E and 8F begin nothing but katakana
    std::vector<Code> expected;
    for (Code c = 0x80; c <= 0x9F; ++c)
        if (c != 0x8E) expected.push_back(c);
    expected.push_back(0xA0);
    expected.push_back(0xFF);
    EXPECT_EQ(differences(EUC_JP, "cp20932"), expected);
}

TEST_F(DoubleByteLists, SharedListsAreIdentical) {
    EXPECT_EQ(list(X_MAC_CHINESESIMP).all(), list(X_CP20936).all());
    EXPECT_EQ(list(X_CP20949).all(), list(EUC_KR).all());
}

TEST_F(DoubleByteLists, Gb18030FourByteCodesAgreeWithTheGb18030Codec) {
    // values of an independent GB18030 codec, spread over the linear index
    const std::pair<Code, std::uint32_t> samples[] = {
        {0x81308436, 0x00A5}, {0x81308638, 0x00C0}, {0xA7A7, 0x0401},     {0x8132CE39, 0x0E01},
        {0x8135F437, 0x1E3F}, {0x8136A336, 0x2000}, {0x8138FD38, 0x2E80}, {0x8139EE39, 0x3400},
        {0x8237CF35, 0xAC00}, {0x8336BE36, 0xD7A3}, {0x8336C830, 0xE7C8}, {0x8430B233, 0xFB01},
        {0x84318730, 0xFE70}, {0x8431A439, 0xFFFF}, {0xA3A0, 0xE5E5},     {0x82358F33, 0x9FA6}};
    const CodeList gb = list(GB18030);
    for (const auto& [code, cp] : samples)
        EXPECT_EQ(gb.at(code), static_cast<std::int32_t>(cp)) << std::hex << code;
    // nothing beyond the BMP, and the surrogates have no code
    EXPECT_FALSE(gb.has(0x8431A530));
    EXPECT_FALSE(gb.has(0x90308130));
    for (const auto& [code, cp] : gb.all()) EXPECT_FALSE(cp >= 0xD800 && cp <= 0xDFFF);
}

TEST_F(DoubleByteLists, TaiwanRenumberingsHoldTheCnsCharacters) {
    // every CNS character (user-defined codes aside) is in TCA and Eten, and
    // nothing else is
    auto characters = [](const CodeList& l) {
        std::vector<std::uint32_t> cps;
        for (const auto& [code, cp] : l.all())
            if (code >= 0x100 && (cp < 0xE000 || cp > 0xF8FF)) cps.push_back(cp);
        std::sort(cps.begin(), cps.end());
        return cps;
    };
    const auto cns = characters(list(X_CHINESE_CNS));
    EXPECT_EQ(cns.size(), 13770u);
    EXPECT_EQ(characters(list(X_CP20001)), cns);
    EXPECT_EQ(characters(list(X_CHINESE_ETEN)), cns);
}

}  // namespace
}  // namespace velmorat::test
