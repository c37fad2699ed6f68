/*
 * Turns text files of Unicode properties and several code page mappings into one binary file for
 * lookup by code point. The data first fills flat arrays with one element per code point, then is
 * folded into shared sets, classes and blocks, so that equal stretches are stored once. Before
 * anything is written, the folded form is looked up for every code point and compared with the
 * flat arrays, and a list of known characters and fixed counts is checked as well. The steps
 * depend on their order: scripts must be filled in before the frequent characters are marked and
 * tested.
 */
#include "unicode_properties.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "generator_check.h"
#include "mapping_file.h"
#include "tables/general_category.h"
#include "tables/unicode_format.h"
#include "tables/unicode_script.h"

namespace velmorat::gen {
namespace {

// Figures of the committed extract (Unicode 15.0.0); a new database version
// updates them with the data.
constexpr std::size_t CATEGORY_RANGES = 4007;
constexpr std::size_t SCRIPT_RANGES = 1657;
constexpr std::size_t EXTENSION_RANGES = 121;
constexpr std::size_t ASSIGNED_CODE_POINTS =
    149251;  // neither Cn nor Co nor Cs: 149186 + 65 controls
// The next three count the distinct classes, sets and blocks left after folding. They depend on
// the data, on the fields that make up a class and on BLOCK_SIZE, so a change to any of these can
// move them.
constexpr std::size_t CLASSES = 759;
constexpr std::size_t SETS = 218;
constexpr std::size_t BLOCKS = 528;

// A rectangle of double-byte codes in one mapping, whose characters all get the same bit. With 94
// trails a row, the Hangul rows B0..C8 give 25 * 94 = 2350 and the hanja rows CA..FD give 52 * 94
// = 4888, both full. The GB 2312 and JIS counts are below 40 * 94 = 3760 and 32 * 94 = 3008, since
// some cells there have no character.
struct FrequentSet {
    const char* name;
    const char* mapping;
    std::uint8_t bit;
    std::uint8_t first_lead, last_lead;  // EUC-style rows: lead bytes, trail A1..FE
    std::size_t count;
};

// clang-format off
const FrequentSet FREQUENT_SETS[] = {
    {"GB 2312 level 1",        "cp936",   FREQUENT_GB2312,     0xB0, 0xD7, 3755},
    {"JIS X 0208 level 1",     "cp20932", FREQUENT_JIS,        0xB0, 0xCF, 2965},
    {"KS X 1001 Hangul",       "cp949",   FREQUENT_KSX_HANGUL, 0xB0, 0xC8, 2350},
    {"KS X 1001 hanja",        "cp949",   FREQUENT_KSX_HANJA,  0xCA, 0xFD, 4888},
};
// clang-format on
// Big5 level 1 is one range of double-byte codes, trails 40-7E and A1-FE.
constexpr std::uint16_t BIG5_LEVEL1_FIRST = 0xA440, BIG5_LEVEL1_LAST = 0xC67E;
// A row has 63 + 94 = 157 trails. The 34 full rows A4..C5 give 5338, and row C6, which stops at
// trail 7E, adds 63.
constexpr std::size_t BIG5_LEVEL1_COUNT = 5401;
// The common Han list of import/common_han.py, from unicode-data 15.0.0.
constexpr std::size_t COMMON_HAN_COUNT = 2809;

// The answers expected for one code point, given as text codes so that check_blob also tests the
// code arrays that turn stored numbers back into names.
struct Known {
    char32_t cp;
    const char* category;
    const char* script;
    const char* extensions;  // codes, space-separated
    std::uint8_t frequent;
};

// clang-format off
const Known KNOWN[] = {
    {0x0000,   "Cc", "Zyyy", "Zyyy",           0},
    {0x0020,   "Zs", "Zyyy", "Zyyy",           0},
    {0x0041,   "Lu", "Latn", "Latn",           0},
    {0x00E9,   "Ll", "Latn", "Latn",           0},
    {0x0300,   "Mn", "Zinh", "Zinh",           0},
    {0x0416,   "Lu", "Cyrl", "Cyrl",           0},
    {0x05D0,   "Lo", "Hebr", "Hebr",           0},
    {0x0640,   "Lm", "Zyyy", "Adlm Arab Mand Mani Ougr Phlp Rohg Sogd Syrc", 0},
    {0x0964,   "Po", "Zyyy", "Beng Deva Dogr Gong Gonm Gran Gujr Guru Knda Mahj Mlym Nand Orya Sind "
                             "Sinh Sylo Takr Taml Telu Tirh", 0},
    {0x0E01,   "Lo", "Thai", "Thai",           0},
    {0x3001,   "Po", "Zyyy", "Bopo Hang Hani Hira Kana Yiii", 0},
    {0x3042,   "Lo", "Hira", "Hira",           0},
    {0x30FC,   "Lm", "Zyyy", "Hira Kana",      0},
    {0x4E00,   "Lo", "Hani", "Hani",           FREQUENT_GB2312 | FREQUENT_BIG5 | FREQUENT_JIS |
                                               FREQUENT_KSX_HANJA | FREQUENT_COMMON_HAN},
    {0x4E2A,   "Lo", "Hani", "Hani",           FREQUENT_GB2312 | FREQUENT_COMMON_HAN},   // 个
    {0x4F53,   "Lo", "Hani", "Hani",           FREQUENT_GB2312 | FREQUENT_JIS |
                                               FREQUENT_COMMON_HAN},                // 体
    {0x500B,   "Lo", "Hani", "Hani",           FREQUENT_BIG5 | FREQUENT_JIS | FREQUENT_KSX_HANJA |
                                               FREQUENT_COMMON_HAN},
    {0x570B,   "Lo", "Hani", "Hani",           FREQUENT_BIG5 | FREQUENT_KSX_HANJA |
                                               FREQUENT_COMMON_HAN},                // 國
    {0x9F98,   "Lo", "Hani", "Hani",           0},
    {0xAC00,   "Lo", "Hang", "Hang",           FREQUENT_KSX_HANGUL},
    {0xAC02,   "Lo", "Hang", "Hang",           0},
    {0xD800,   "Cs", "Zzzz", "Zzzz",           0},
    {0xE000,   "Co", "Zzzz", "Zzzz",           0},
    {0xFDD0,   "Cn", "Zzzz", "Zzzz",           0},
    {0xFEFF,   "Cf", "Zyyy", "Zyyy",           0},
    {0xFF76,   "Lo", "Kana", "Kana",           0},
    {0x1F600,  "So", "Zyyy", "Zyyy",           0},
    {0x20000,  "Lo", "Hani", "Hani",           0},
    {0x10FFFF, "Cn", "Zzzz", "Zzzz",           0},
};
// clang-format on

struct Range {
    // Both ends belong to the range, so code that fills an array up to an end iterator must add 1
    // to last.
    std::uint32_t first, last;
    std::string value;
};

const char* const DATA = "unicode data";

// Accepts one to six digits, upper case only, with no prefix or spaces. Six digits give at most
// 0xFFFFFF, so v cannot overflow before the range test. For "4E", v goes from 4 to 4 * 16 + 14 =
// 0x4E.
std::uint32_t parse_hex(const std::string& text, const std::string& where) {
    require(!text.empty() && text.size() <= 6, DATA, "bad code point in " + where);
    std::uint32_t v = 0;
    for (char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        require(d >= 0, DATA, "bad code point in " + where);
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    require(v < CODE_POINT_COUNT, DATA, "code point beyond U+10FFFF in " + where);
    return v;
}

// "FIRST..LAST<TAB>VALUE" lines, sorted and disjoint; whole when `whole`.
std::vector<Range> read_ranges(const std::filesystem::path& path, bool whole,
                               std::size_t expected) {
    std::ifstream in(path);
    require(static_cast<bool>(in), DATA, "cannot read " + path.string());
    std::vector<Range> ranges;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Skipped lines are still counted, so the number in a message is the real line in the
        // file.
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path.string() + " line " + std::to_string(number);
        const auto dots = line.find("..");
        const auto tab = line.find('\t');
        require(dots != std::string::npos && tab != std::string::npos && dots < tab, DATA,
                "malformed " + where);
        // In "0041..005A", a tab, then "Lu", dots is 4 and tab is 10, so the second number has 10
        // - 4 - 2 = 4 characters. A single code point must also be written as a range, with both
        // ends the same.
        Range r{parse_hex(line.substr(0, dots), where),
                parse_hex(line.substr(dots + 2, tab - dots - 2), where), line.substr(tab + 1)};
        require(r.first <= r.last && !r.value.empty(), DATA, "empty range in " + where);
        // The lowest code point this range may start at. Without `whole` a later start is allowed
        // and leaves a gap; with it the start must be exactly this one, so the ranges cover
        // everything once.
        const std::uint32_t next = ranges.empty() ? 0 : ranges.back().last + 1;
        require(ranges.empty() ? (!whole || r.first == 0) : r.first >= next, DATA,
                "range not after the one before it in " + where);
        require(!whole || r.first == next, DATA, "gap before " + where);
        ranges.push_back(std::move(r));
    }
    require(!whole || (!ranges.empty() && ranges.back().last == CODE_POINT_COUNT - 1), DATA,
            path.string() + " does not reach U+10FFFF");
    require_count(path.filename().string(), "ranges", expected, ranges.size());
    return ranges;
}

// The position in the array is the number that gets stored, so callers that cast it to an enum
// need the enumerators in the same order as the codes. An array of more than 256 codes would not
// fit the result.
template <std::size_t N>
std::uint8_t index_of(const std::array<std::string_view, N>& codes, std::string_view code,
                      const std::string& what) {
    const auto it = std::find(codes.begin(), codes.end(), code);
    require(it != codes.end(), DATA, "unknown " + what + " " + std::string(code));
    return static_cast<std::uint8_t>(it - codes.begin());
}

// Reads codes separated by single spaces. For "Hira Kana" the first code ends at 4, the next
// starts at 5 and runs to the end of the text, and `at` becomes 10, which ends the loop. Empty
// text gives an empty set and is refused.
ScriptSet parse_set(const std::string& codes) {
    ScriptSet set;
    std::size_t at = 0;
    while (at < codes.size()) {
        std::size_t end = codes.find(' ', at);
        if (end == std::string::npos) end = codes.size();
        set.add(static_cast<Script>(index_of(SCRIPT_CODES, codes.substr(at, end - at), "script")));
        at = end + 1;
    }
    require(set.size() > 0, DATA, "empty Script_Extensions");
    return set;
}

// Per code point: category, script, extension set, frequent bits.
struct Properties {
    // All four arrays are indexed by code point and have CODE_POINT_COUNT elements.
    std::vector<std::uint8_t> category, script, frequent;
    std::vector<ScriptSet> extensions;
};

// Sets the bit of one set in p.frequent and leaves the other bits alone, since a character may
// belong to several sets. The mapping may hold more than the set does, so single bytes and codes
// outside the rectangle are passed over.
void mark_frequent(Properties& p, const FrequentSet& f) {
    std::size_t count = 0;
    for (const MappingLine& line : read_mapping(f.mapping)) {
        if (line.bytes.size() != 2) continue;
        const std::uint8_t lead = line.bytes[0], trail = line.bytes[1];
        if (lead < f.first_lead || lead > f.last_lead || trail < 0xA1 || trail > 0xFE) continue;
        // Without this test a character found in two cells would be counted twice while only one
        // code point got the bit.
        require(!(p.frequent[line.code_point] & f.bit), f.name, "a character listed twice");
        p.frequent[line.code_point] |= f.bit;
        ++count;
    }
    require_count(f.name, "characters", f.count, count);
}

void mark_big5(Properties& p) {
    std::size_t count = 0;
    for (const MappingLine& line : read_mapping("cp950")) {
        if (line.bytes.size() != 2) continue;
        // Lead and trail are joined into one number, as level 1 ends in the middle of a row: C67E
        // is the last code and C6A1 is already outside.
        const std::uint16_t code = static_cast<std::uint16_t>(line.bytes[0] << 8 | line.bytes[1]);
        const std::uint8_t trail = line.bytes[1];
        if (code < BIG5_LEVEL1_FIRST || code > BIG5_LEVEL1_LAST) continue;
        // Comparing the joined number alone would let in trails that are not used, such as A47F,
        // which lies between the first and last code.
        if (!((trail >= 0x40 && trail <= 0x7E) || trail >= 0xA1)) continue;
        p.frequent[line.code_point] |= FREQUENT_BIG5;
        ++count;
    }
    require_count("Big5 level 1", "characters", BIG5_LEVEL1_COUNT, count);
}

// The committed list of common Han (import/common_han.py): one code point a
// line, ascending, comments first.
void mark_common_han(Properties& p, const std::filesystem::path& path) {
    std::ifstream in(path);
    require(static_cast<bool>(in), DATA, "cannot read " + path.string());
    std::string line;
    std::uint32_t last = 0;
    std::size_t count = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::uint32_t cp = parse_hex(line, path.string());
        // Strictly rising code points also rule out duplicates, so count is the number of distinct
        // characters.
        require(cp > last, DATA, "common Han out of order at " + line);
        // Reads p.script, so the script ranges must be loaded before this function runs.
        require(p.script[cp] == static_cast<std::uint8_t>(Script::han), DATA,
                "common Han not of Han script: " + line);
        p.frequent[cp] |= FREQUENT_COMMON_HAN;
        last = cp;
        ++count;
    }
    require_count("common Han", "characters", COMMON_HAN_COUNT, count);
}

// Loads the property files, then marks the frequent characters. The category and script files must
// cover every code point; the extensions file may leave gaps.
Properties read_properties(const std::filesystem::path& dir) {
    Properties p;
    p.category.resize(CODE_POINT_COUNT);
    p.script.resize(CODE_POINT_COUNT);
    p.frequent.resize(CODE_POINT_COUNT);
    p.extensions.resize(CODE_POINT_COUNT);
    for (const Range& r : read_ranges(dir / "general_category.txt", true, CATEGORY_RANGES)) {
        const std::uint8_t v = index_of(GENERAL_CATEGORY_CODES, r.value, "category");
        std::fill(p.category.begin() + r.first, p.category.begin() + r.last + 1, v);
    }
    for (const Range& r : read_ranges(dir / "script.txt", true, SCRIPT_RANGES)) {
        const std::uint8_t v = index_of(SCRIPT_CODES, r.value, "script");
        for (std::uint32_t cp = r.first; cp <= r.last; ++cp) {
            p.script[cp] = v;
            p.extensions[cp] = ScriptSet{};
            // By default the extension set holds just the character's own script. The extensions
            // file, read next, replaces this set for the code points it lists, so the two loops
            // cannot change places.
            p.extensions[cp].add(static_cast<Script>(v));
        }
    }
    for (const Range& r : read_ranges(dir / "script_extensions.txt", false, EXTENSION_RANGES)) {
        const ScriptSet set = parse_set(r.value);
        std::fill(p.extensions.begin() + r.first, p.extensions.begin() + r.last + 1, set);
    }
    for (const FrequentSet& f : FREQUENT_SETS) mark_frequent(p, f);
    mark_big5(p);
    mark_common_han(p, dir / "common_han.txt");
    // Runs after all the marking, so it covers the bits from the mappings as well as from the
    // common Han list.
    for (std::uint32_t cp = 0; cp < CODE_POINT_COUNT; ++cp) {
        require(!p.frequent[cp] || p.script[cp] == static_cast<std::uint8_t>(Script::han) ||
                    p.script[cp] == static_cast<std::uint8_t>(Script::hangul),
                DATA, "a frequent character outside Han and Hangul");
    }
    return p;
}

// The folded data. block_of gives a block number for each run of BLOCK_SIZE code points, class_of
// holds the blocks one after another as class numbers, and a class refers to its extension set by
// index into sets.
struct Blob {
    std::vector<std::uint16_t> block_of, class_of;
    std::vector<UnicodeClass> classes;
    std::vector<ScriptSet> sets;
};

// Walks the code points in order and gives each new set, class and block the next free number; a
// repeated one gets the number it had before. Blocks are stored only when full, so
// CODE_POINT_COUNT must be a multiple of BLOCK_SIZE.
Blob build_blob(const Properties& p) {
    Blob b;
    std::map<std::vector<std::uint64_t>, std::uint16_t> set_index;
    std::map<std::uint64_t, std::uint16_t> class_index;
    std::map<std::vector<std::uint16_t>, std::uint16_t> block_index;
    std::vector<std::uint16_t> block;
    for (std::uint32_t cp = 0; cp < CODE_POINT_COUNT; ++cp) {
        const ScriptSet& s = p.extensions[cp];
        const std::vector<std::uint64_t> set_key(std::begin(s.bits), std::end(s.bits));
        // emplace leaves the map as it is when the key is present and returns the old element, so
        // set->second is right in both cases. The vector grows only for a new key, which keeps its
        // size equal to the next number.
        const auto [set, new_set] =
            set_index.emplace(set_key, static_cast<std::uint16_t>(b.sets.size()));
        if (new_set) b.sets.push_back(s);
        const std::uint16_t ext = set->second;
        // Packs the fields side by side: category in bits 0-7, script in 8-15, frequent bits in
        // 16-23 and the set number from bit 24. Category 1, script 2, no frequent bits and set 3
        // give 0x03000201. A field added to the class must be added here too, or characters that
        // differ only in it would share a class.
        const std::uint64_t key = std::uint64_t{p.category[cp]} | std::uint64_t{p.script[cp]} << 8 |
                                  std::uint64_t{p.frequent[cp]} << 16 | std::uint64_t{ext} << 24;
        const auto [cls, new_class] =
            class_index.emplace(key, static_cast<std::uint16_t>(b.classes.size()));
        if (new_class) {
            b.classes.push_back(
                UnicodeClass{p.category[cp], p.script[cp], p.frequent[cp], 0, ext, 0});
        }
        block.push_back(cls->second);
        if (block.size() == BLOCK_SIZE) {
            // class_of grows by whole blocks, so its size divided by BLOCK_SIZE is the number the
            // next new block gets.
            const auto [blk, new_block] = block_index.emplace(
                block, static_cast<std::uint16_t>(b.class_of.size() / BLOCK_SIZE));
            if (new_block) b.class_of.insert(b.class_of.end(), block.begin(), block.end());
            b.block_of.push_back(blk->second);
            block.clear();
        }
    }
    // The numbers above were cut to 16 bits. The sets need no test of their own: the set number is
    // part of the class key, so there are at least as many classes as sets.
    require(b.classes.size() <= 0xFFFF && block_index.size() <= 0xFFFF, DATA, "too many classes");
    return b;
}

// The high bits of cp pick the block and the low bits the place in it, which needs BLOCK_SIZE to
// be 1 << BLOCK_SHIFT. cp must be below CODE_POINT_COUNT, as nothing here tests it.
const UnicodeClass& look_up(const Blob& b, std::uint32_t cp) {
    const std::uint32_t block = b.block_of[cp >> BLOCK_SHIFT];
    return b.classes[b.class_of[(block << BLOCK_SHIFT) | (cp & (BLOCK_SIZE - 1))]];
}

// The first loop proves that folding lost nothing, but it compares with p and so cannot notice
// input that was read wrongly. The known characters and the fixed counts are there for that.
void check_blob(const Blob& b, const Properties& p) {
    std::size_t assigned = 0;
    for (std::uint32_t cp = 0; cp < CODE_POINT_COUNT; ++cp) {
        const UnicodeClass& c = look_up(b, cp);
        require(c.category == p.category[cp] && c.script == p.script[cp] &&
                    c.frequent == p.frequent[cp] && b.sets[c.extensions] == p.extensions[cp],
                DATA, "the lookup disagrees with the data");
        const auto gc = static_cast<GeneralCategory>(c.category);
        if (gc != GeneralCategory::unassigned && gc != GeneralCategory::private_use &&
            gc != GeneralCategory::surrogate) {
            ++assigned;
        }
    }
    require_count(DATA, "assigned code points", ASSIGNED_CODE_POINTS, assigned);
    for (const Known& k : KNOWN) {
        const UnicodeClass& c = look_up(b, static_cast<std::uint32_t>(k.cp));
        char label[32];
        // At least four digits, so 0x41 becomes U+0041 and 0x10FFFF becomes U+10FFFF.
        std::snprintf(label, sizeof label, "U+%04X", static_cast<unsigned>(k.cp));
        require(GENERAL_CATEGORY_CODES[c.category] == k.category, label, "General_Category");
        require(SCRIPT_CODES[c.script] == k.script, label, "Script");
        require(b.sets[c.extensions] == parse_set(k.extensions), label, "Script_Extensions");
        require(c.frequent == k.frequent, label, "frequent character sets");
    }
    require_count(DATA, "classes", CLASSES, b.classes.size());
    require_count(DATA, "Script_Extensions sets", SETS, b.sets.size());
    require_count(DATA, "blocks", BLOCKS, b.class_of.size() / BLOCK_SIZE);
}

// Writes the elements as they lie in memory, so the file has the byte order and struct layout of
// the machine that runs the generator. T must be trivially copyable, and no element count is
// written.
template <typename T>
void write_all(std::ofstream& out, const std::vector<T>& v) {
    out.write(reinterpret_cast<const char*>(v.data()),
              static_cast<std::streamsize>(v.size() * sizeof(T)));
}

}  // namespace

void write_unicode_data(const std::filesystem::path& unicode_dir,
                        const std::filesystem::path& output) {
    const Properties p = read_properties(unicode_dir);
    const Blob b = build_blob(p);
    check_blob(b, p);
    // The braces zero the header, so a field not set below is written as zero.
    UnicodeBlobHeader header{};
    std::memcpy(header.magic, UNICODE_BLOB_MAGIC, sizeof header.magic);
    header.block_count = static_cast<std::uint32_t>(b.class_of.size() / BLOCK_SIZE);
    header.class_count = static_cast<std::uint32_t>(b.classes.size());
    header.set_count = static_cast<std::uint32_t>(b.sets.size());
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    // The arrays follow the header with nothing between them, so a reader must take them in this
    // order. The header has no count for block_of, whose length is CODE_POINT_COUNT / BLOCK_SIZE.
    write_all(out, b.block_of);
    write_all(out, b.class_of);
    write_all(out, b.classes);
    write_all(out, b.sets);
    // A failed open leaves the stream in a failed state that later writes do not clear, so it is
    // reported here.
    require(static_cast<bool>(out), output.string(), "cannot write the unicode data");
    std::printf("table generator: unicode data, %u classes, %u blocks, %u script sets\n",
                header.class_count, header.block_count, header.set_count);
}

}  // namespace velmorat::gen
