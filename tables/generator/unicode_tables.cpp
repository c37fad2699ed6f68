// UTF-8 and the UTF-16 block tables: generated from code point ranges and the
// encoding forms, no mapping data.
#include <string>

#include "families.h"
#include "generator_check.h"
#include "platform/utf16_to_utf8.h"

namespace velmorat::gen {
namespace {

constexpr int UTF8_RECORD = 134;
constexpr int FIRST_ULE_RECORD = 135;  // ULE01; ULE51 is record 185
constexpr int FIRST_UBE_RECORD = 186;  // UBE01..UBE50

struct Range {
    std::uint32_t first, last;
};

struct BlockTable {
    int number;
    std::vector<Range> ranges;  // besides U+0020..U+007F
    std::size_t entries, ule_nodes, ube_nodes;
};

// clang-format off
const std::vector<BlockTable> BLOCK_TABLES = {
    { 1, {},                  96,   193,   98},
    { 2, {{0x0080, 0x00FF}}, 224,   449,  226},
    { 3, {{0x0100, 0x017F}}, 224,   353,  227},
    { 4, {{0x0180, 0x024F}}, 304,   561,  308},
    { 5, {{0x0370, 0x03FF}}, 240,   465,  243},
    { 6, {{0x0400, 0x052F}}, 400,   657,  404},
    { 7, {{0x0530, 0x058F}}, 192,   305,  195},
    { 8, {{0x0590, 0x05FF}}, 208,   417,  211},
    { 9, {{0x0600, 0x06FF}}, 352,   609,  355},
    {10, {{0x0700, 0x074F}}, 176,   305,  179},
    {11, {{0x0780, 0x07BF}}, 160,   321,  163},
    {12, {{0x0900, 0x097F}}, 224,   353,  227},
    {13, {{0x0980, 0x09FF}}, 224,   449,  227},
    {14, {{0x0A00, 0x0A7F}}, 224,   353,  227},
    {15, {{0x0A80, 0x0AFF}}, 224,   449,  227},
    {16, {{0x0B00, 0x0B7F}}, 224,   353,  227},
    {17, {{0x0B80, 0x0BFF}}, 224,   449,  227},
    {18, {{0x0C00, 0x0C7F}}, 224,   353,  227},
    {19, {{0x0C80, 0x0CFF}}, 224,   449,  227},
    {20, {{0x0D00, 0x0D7F}}, 224,   353,  227},
    {21, {{0x0D80, 0x0DFF}}, 224,   449,  227},
    {22, {{0x0E00, 0x0E7F}}, 224,   353,  227},
    {23, {{0x0E80, 0x0EFF}}, 224,   449,  227},
    {24, {{0x0F00, 0x0FFF}}, 352,   609,  355},
    {25, {{0x1000, 0x109F}}, 256,   417,  259},
    {26, {{0x10A0, 0x10FF}}, 192,   385,  195},
    {27, {{0x1100, 0x11FF}}, 352,   609,  355},
    {28, {{0x1200, 0x137F}}, 480,   737,  484},
    {29, {{0x13A0, 0x13FF}}, 192,   385,  195},
    {30, {{0x1400, 0x167F}}, 736,   993,  741},
    {31, {{0x1680, 0x169F}}, 128,   257,  131},
    {32, {{0x16A0, 0x16FF}}, 192,   385,  195},
    {33, {{0x1700, 0x171F}}, 128,   257,  131},
    {34, {{0x1720, 0x173F}}, 128,   225,  131},
    {35, {{0x1740, 0x175F}}, 128,   225,  131},
    {36, {{0x1760, 0x177F}}, 128,   225,  131},
    {37, {{0x1780, 0x17FF}}, 224,   449,  227},
    {38, {{0x1800, 0x18AF}}, 272,   449,  275},
    {39, {{0x1E00, 0x1EFF}}, 352,   609,  355},
    {40, {{0x1F00, 0x1FFF}}, 352,   609,  355},
    {41, {{0x2F00, 0x2FDF}}, 320,   545,  323},
    {42, {{0x3040, 0x309F}}, 192,   321,  195},
    {43, {{0x30A0, 0x30FF}}, 192,   385,  195},
    {44, {{0x3100, 0x312F}}, 144,   273,  147},
    {45, {{0x3130, 0x318F}}, 192,   305,  195},
    {46, {{0x3190, 0x319F}}, 112,   225,  115},
    {47, {{0x31A0, 0x31BF}}, 128,   257,  131},
    {48, {{0x31F0, 0x31FF}}, 112,   225,  115},
    {49, {{0xAC00, 0xD7AF}}, 11280, 11537, 11326},
    {50, {{0xFB50, 0xFDFF}}, 784,  1041,  789},
    // ULE51 decodes big-endian; there is no UBE51.
    {51, {{0x2E80, 0x2EFF}, {0x3000, 0x303F}, {0x3200, 0x4DBF}, {0x4E00, 0x9FFF},
          {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}}, 28928, 29045, 0},
};
// clang-format on

constexpr int CHINESE_TABLE = 51;

std::string two_digits(int n) {
    const char digits[3] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0};
    return digits;
}

EntryList utf16_entries(const BlockTable& table, bool big_endian) {
    EntryList entries;
    auto add = [&](std::uint32_t cp) {
        const auto hi = static_cast<std::uint8_t>(cp >> 8), lo = static_cast<std::uint8_t>(cp);
        entries.push_back(big_endian ? make_entry({hi, lo}, cp) : make_entry({lo, hi}, cp));
    };
    for (std::uint32_t cp = 0x20; cp <= 0x7F; ++cp) add(cp);
    for (const Range& r : table.ranges)
        for (std::uint32_t cp = r.first; cp <= r.last; ++cp) add(cp);
    return entries;
}

TableSpec utf8_table() {
    TableSpec t;
    t.record = UTF8_RECORD;
    t.label = "utf-8";
    std::size_t by_length[4] = {};
    for (std::uint32_t cp = 0x20; cp <= 0xFFFF; ++cp) {
        if (is_surrogate(cp)) continue;
        std::uint8_t bytes[4];
        const std::uint8_t* const end = put_utf8(bytes, cp);
        t.entries.push_back(make_entry(bytes, static_cast<std::size_t>(end - bytes), cp));
        ++by_length[t.entries.back().length];
    }
    require_count(t.label, "one-byte entries", 96, by_length[1]);
    require_count(t.label, "two-byte entries", 1920, by_length[2]);
    require_count(t.label, "three-byte entries", 61440, by_length[3]);
    t.expected_entries = 63456;
    t.expected_nodes = 64463;
    return t;
}

}  // namespace

std::vector<TableSpec> unicode_tables() {
    std::vector<TableSpec> tables;
    tables.push_back(utf8_table());
    for (const BlockTable& block : BLOCK_TABLES) {
        const bool chinese = block.number == CHINESE_TABLE;
        TableSpec ule;
        ule.record = FIRST_ULE_RECORD + block.number - 1;
        ule.label = "ULE" + two_digits(block.number);
        ule.entries = utf16_entries(block, chinese);
        ule.expected_entries = block.entries;
        ule.expected_nodes = block.ule_nodes;
        ule.question_mark_rule = false;
        tables.push_back(std::move(ule));
        if (chinese) continue;
        TableSpec ube;
        ube.record = FIRST_UBE_RECORD + block.number - 1;
        ube.label = "UBE" + two_digits(block.number);
        ube.entries = utf16_entries(block, true);
        ube.expected_entries = block.entries;
        ube.expected_nodes = block.ube_nodes;
        ube.question_mark_rule = false;
        tables.push_back(std::move(ube));
    }
    return tables;
}

}  // namespace velmorat::gen
