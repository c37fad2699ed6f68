// The Unicode character data as the program reads it: every code point agrees
// with the committed database extract, the frequently used characters are
// those of the committed CJK mappings, and a table of values that the judge
// relies on.
#include "tables/unicode_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mapping_file.h"

// Compares the character lookups (general category, script, script extensions and the two
// frequent-character tests) with text files committed in the tree, then with a short table written
// by hand. committed() reads the range files, which the exhaustive test walks one code point at a
// time; rows_of() collects characters from mapping files, from which the expected frequent sets
// are built. codes_of() turns a script set into text so that it can be compared with the extract
// as a string. The long loops use ASSERT, so the first mismatch ends the test instead of being
// followed by a report for each later code point.
extern "C" const unsigned char velmorat_unicode_blob[];

namespace velmorat {
namespace {

struct Range {
    std::uint32_t first, last;
    std::string value;
};

// Each data line has the form first..last, a tab and the value, with the code points in
// hexadecimal: "0041..005A", tab, "Lu" gives {0x41, 0x5A, "Lu"}. A single code point has to be
// written as a range too, since no case handles a missing "..". A file that does not open is
// reported and gives no ranges.
std::vector<Range> committed(const char* name) {
    std::ifstream in(std::string(VELMORAT_UNICODE_DIR) + "/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<Range> ranges;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto dots = line.find(".."), tab = line.find('\t');
        ranges.push_back(
            {static_cast<std::uint32_t>(std::stoul(line.substr(0, dots), nullptr, 16)),
             static_cast<std::uint32_t>(std::stoul(line.substr(dots + 2), nullptr, 16)),
             line.substr(tab + 1)});
    }
    return ranges;
}

// Joins the codes with single blanks in the order of the Script enumeration. The callers compare
// whole strings, so the extract has to list its codes in that same order.
std::string codes_of(const ScriptSet& set) {
    std::string out;
    for (int s = 0; s < SCRIPT_COUNT; ++s) {
        if (!set.contains(static_cast<Script>(s))) continue;
        if (!out.empty()) out += ' ';
        out += SCRIPT_CODES[s];
    }
    return out;
}

TEST(UnicodeData, BlobIsTheGeneratedOne) {
    EXPECT_EQ(std::memcmp(velmorat_unicode_blob, UNICODE_BLOB_MAGIC, sizeof UNICODE_BLOB_MAGIC), 0);
}

TEST(UnicodeData, EveryCodePointAgreesWithTheCommittedExtract) {
    std::vector<std::string> extensions(CODE_POINT_COUNT);
    std::size_t checked = 0;
    for (const Range& r : committed("general_category.txt")) {
        for (std::uint32_t cp = r.first; cp <= r.last; ++cp, ++checked) {
            ASSERT_EQ(GENERAL_CATEGORY_CODES[static_cast<int>(general_category(cp))], r.value)
                << std::hex << cp;
        }
    }
    // Ties the number of code points visited to the whole range, so that an empty or shortened
    // extract cannot pass merely by comparing little.
    EXPECT_EQ(checked, CODE_POINT_COUNT);
    for (const Range& r : committed("script.txt")) {
        for (std::uint32_t cp = r.first; cp <= r.last; ++cp) {
            ASSERT_EQ(SCRIPT_CODES[static_cast<int>(script(cp))], r.value) << std::hex << cp;
            // The script itself is the expected extension set until the next file says otherwise,
            // which is why script_extensions.txt has to be read after this loop.
            extensions[cp] = r.value;
        }
    }
    for (const Range& r : committed("script_extensions.txt")) {
        for (std::uint32_t cp = r.first; cp <= r.last; ++cp) extensions[cp] = r.value;
    }
    // Covers the code points that neither file lists as well: their expected string is still
    // empty, so their set must be empty.
    for (std::uint32_t cp = 0; cp < CODE_POINT_COUNT; ++cp) {
        ASSERT_EQ(codes_of(script_extensions(cp)), extensions[cp]) << std::hex << cp;
    }
}

// The characters of the given rows (EUC-style lead bytes, trails A1..FE) of a
// committed mapping.
std::set<char32_t> rows_of(const char* mapping, int first_lead, int last_lead) {
    std::set<char32_t> out;
    for (const gen::MappingLine& line : gen::read_mapping(mapping)) {
        if (line.bytes.size() == 2 && line.bytes[0] >= first_lead && line.bytes[0] <= last_lead &&
            line.bytes[1] >= 0xA1 && line.bytes[1] <= 0xFE) {
            out.insert(line.code_point);
        }
    }
    return out;
}

TEST(UnicodeData, FrequentCharactersAreTheFirstLevelsOfTheNationalStandards) {
    // read_mapping is given only the name of a mapping, so the directory is set before the first
    // call.
    gen::set_mapping_dir(VELMORAT_MAPPING_DIR);
    // The row is the lead byte less 0xA0: 0xB0 is row 16 and 0xD7 is row 55.
    std::set<char32_t> han = rows_of("cp936", 0xB0, 0xD7);          // GB 2312 rows 16-55
    const std::set<char32_t> jis = rows_of("cp20932", 0xB0, 0xCF);  // JIS X 0208 rows 16-47
    han.insert(jis.begin(), jis.end());
    for (const gen::MappingLine& line : gen::read_mapping("cp950")) {  // Big5 A440..C67E
        // The two bytes form one big-endian number, A4 40 becoming 0xA440. Lines of any other
        // length give 0, which lies below the range and is skipped.
        const int code = line.bytes.size() == 2 ? line.bytes[0] << 8 | line.bytes[1] : 0;
        if (code >= 0xA440 && code <= 0xC67E) han.insert(line.code_point);
    }
    const std::set<char32_t> hangul = rows_of("cp949", 0xB0, 0xC8);  // KS X 1001 rows 16-40
    // Leads B0..C8 are 25 rows and trails A1..FE are 94 cells, and 25 * 94 = 2350, so every cell
    // must be filled. This also catches a mapping that was read badly before it serves as the
    // reference.
    EXPECT_EQ(hangul.size(), 2350u);
    std::size_t frequent_han = 0, frequent_hangul = 0;
    for (char32_t cp = 0; cp < CODE_POINT_COUNT; ++cp) {
        if (is_frequent_han(cp)) {
            ++frequent_han;
            ASSERT_TRUE(han.count(cp)) << std::hex << static_cast<std::uint32_t>(cp);
        }
        if (is_frequent_hangul(cp)) {
            ++frequent_hangul;
            ASSERT_TRUE(hangul.count(cp)) << std::hex << static_cast<std::uint32_t>(cp);
        }
    }
    // The loop has shown that each frequent character is in the reference set; equal counts then
    // leave no character of the set out.
    EXPECT_EQ(frequent_han, han.size());
    EXPECT_EQ(frequent_hangul, hangul.size());
}

// One expected row of the table; frequent stands for either test, Han or Hangul, answering yes.
struct ValueCase {
    char32_t cp;
    GeneralCategory category;
    Script script;
    bool frequent;
};

TEST(UnicodeData, ValuesTheJudgeReliesOn) {
    using G = GeneralCategory;
    using S = Script;
    const ValueCase cases[] = {
        {U'\t', G::control, S::common, false},
        {U'\x85', G::control, S::common, false},  // NEL, a C1 control
        {U'a', G::lowercase_letter, S::latin, false},
        {U'Ǆ', G::uppercase_letter, S::latin, false},
        {U'ǅ', G::titlecase_letter, S::latin, false},
        {U'\u0301', G::nonspacing_mark, S::inherited, false},
        {U'Ω', G::uppercase_letter, S::greek, false},
        {U'ж', G::lowercase_letter, S::cyrillic, false},
        {U'Ա', G::uppercase_letter, S::armenian, false},
        {U'ა', G::lowercase_letter, S::georgian, false},
        {U'ש', G::other_letter, S::hebrew, false},
        {U'ب', G::other_letter, S::arabic, false},
        {U'क', G::other_letter, S::devanagari, false},
        {U'\u093F', G::spacing_mark, S::devanagari, false},
        {U'ก', G::other_letter, S::thai, false},
        {U'あ', G::other_letter, S::hiragana, false},
        {U'ア', G::other_letter, S::katakana, false},
        {U'ｱ', G::other_letter, S::katakana, false},
        {U'中', G::other_letter, S::han, true},
        {U'們', G::other_letter, S::han, true},   // Big5 level 1 only
        {U'们', G::other_letter, S::han, true},   // GB 2312 level 1 only
        {U'丂', G::other_letter, S::han, false},  // GBK beyond GB 2312
        {U'한', G::other_letter, S::hangul, true},
        {U'갂', G::other_letter, S::hangul, false},  // in UHC, not in KS X 1001
        {U'。', G::other_punctuation, S::common, false},
        {U'٣', G::decimal_number, S::arabic, false},
        {U'€', G::currency_symbol, S::common, false},
        {U'\u00A0', G::space_separator, S::common, false},
        {U'\u2028', G::line_separator, S::common, false},
        {U'\uFFFD', G::other_symbol, S::common, false},
        {U'\uFFFE', G::unassigned, S::unknown, false},
        {U'\U000F0000', G::private_use, S::unknown, false},
        {U'\U0010FFFF', G::unassigned, S::unknown, false},
        {char32_t{0xDC00}, G::surrogate, S::unknown, false},
        {char32_t{0x110000}, G::unassigned, S::unknown, false},  // beyond Unicode
        {char32_t{0xFFFFFFFF}, G::unassigned, S::unknown, false},
    };
    for (const ValueCase& c : cases) {
        // Converted to a number so that a failure names the code point in decimal, including
        // values that are no character.
        SCOPED_TRACE(static_cast<std::uint32_t>(c.cp));
        EXPECT_EQ(general_category(c.cp), c.category);
        EXPECT_EQ(script(c.cp), c.script);
        EXPECT_EQ(is_frequent_han(c.cp) || is_frequent_hangul(c.cp), c.frequent);
    }
    // Marks and signs shared by several scripts say which.
    EXPECT_EQ(codes_of(script_extensions(U'ー')), "Hira Kana");
    EXPECT_EQ(codes_of(script_extensions(U'、')), "Bopo Hang Hani Hira Kana Yiii");
    EXPECT_TRUE(script_extensions(U'\u0640').contains(Script::arabic));      // tatweel
    EXPECT_TRUE(script_extensions(U'\u0964').contains(Script::devanagari));  // danda
    EXPECT_EQ(codes_of(script_extensions(U'a')), "Latn");
}

}  // namespace
}  // namespace velmorat
