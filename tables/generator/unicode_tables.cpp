// UTF-8 and the UTF-16 block tables: generated from code point ranges and the
// encoding forms, no mapping data.
#include <string>

#include "families.h"
#include "generator_check.h"
#include "platform/utf16_to_utf8.h"

namespace velmorat::gen {
namespace {

// Both ends are included, so {0x0080, 0x00FF} is 128 code points.
struct Range {
    std::uint32_t first, last;
};

// Marks a block without a second table. unicode_tables also reads it as the sign that the block's
// ule record takes its bytes high byte first.
constexpr int NO_RECORD = -1;

// A block's code points in UTF-16 little-endian (ule) and big-endian (ube).
// ULE51 decodes big-endian, and there is no UBE51.
struct BlockTable {
    int ule, ube;
    // Ranges must start above U+007F and must not overlap, because utf16_entries appends them
    // without looking for duplicates.
    std::vector<Range> ranges;  // besides U+0020..U+007F
    // entries is 96 plus the sizes of the ranges; the node counts include the root. For
    // U+0100..U+017F, little-endian needs 1 root + 128 low bytes + 224 leaves = 353 nodes, while
    // big-endian shares its high bytes: 1 + 2 + 224 = 227. ULE51 follows the big-endian sum, 1 +
    // 116 + 28928 = 29045, and its ube_nodes is not read.
    std::size_t entries, ule_nodes, ube_nodes;
};

// clang-format off
const std::vector<BlockTable> BLOCK_TABLES = {
    {ULE01, UBE01,     {},                  96,   193,   98},
    {ULE02, UBE02,     {{0x0080, 0x00FF}}, 224,   449,  226},
    {ULE03, UBE03,     {{0x0100, 0x017F}}, 224,   353,  227},
    {ULE04, UBE04,     {{0x0180, 0x024F}}, 304,   561,  308},
    {ULE05, UBE05,     {{0x0370, 0x03FF}}, 240,   465,  243},
    {ULE06, UBE06,     {{0x0400, 0x052F}}, 400,   657,  404},
    {ULE07, UBE07,     {{0x0530, 0x058F}}, 192,   305,  195},
    {ULE08, UBE08,     {{0x0590, 0x05FF}}, 208,   417,  211},
    {ULE09, UBE09,     {{0x0600, 0x06FF}}, 352,   609,  355},
    {ULE10, UBE10,     {{0x0700, 0x074F}}, 176,   305,  179},
    {ULE11, UBE11,     {{0x0780, 0x07BF}}, 160,   321,  163},
    {ULE12, UBE12,     {{0x0900, 0x097F}}, 224,   353,  227},
    {ULE13, UBE13,     {{0x0980, 0x09FF}}, 224,   449,  227},
    {ULE14, UBE14,     {{0x0A00, 0x0A7F}}, 224,   353,  227},
    {ULE15, UBE15,     {{0x0A80, 0x0AFF}}, 224,   449,  227},
    {ULE16, UBE16,     {{0x0B00, 0x0B7F}}, 224,   353,  227},
    {ULE17, UBE17,     {{0x0B80, 0x0BFF}}, 224,   449,  227},
    {ULE18, UBE18,     {{0x0C00, 0x0C7F}}, 224,   353,  227},
    {ULE19, UBE19,     {{0x0C80, 0x0CFF}}, 224,   449,  227},
    {ULE20, UBE20,     {{0x0D00, 0x0D7F}}, 224,   353,  227},
    {ULE21, UBE21,     {{0x0D80, 0x0DFF}}, 224,   449,  227},
    {ULE22, UBE22,     {{0x0E00, 0x0E7F}}, 224,   353,  227},
    {ULE23, UBE23,     {{0x0E80, 0x0EFF}}, 224,   449,  227},
    {ULE24, UBE24,     {{0x0F00, 0x0FFF}}, 352,   609,  355},
    {ULE25, UBE25,     {{0x1000, 0x109F}}, 256,   417,  259},
    {ULE26, UBE26,     {{0x10A0, 0x10FF}}, 192,   385,  195},
    {ULE27, UBE27,     {{0x1100, 0x11FF}}, 352,   609,  355},
    {ULE28, UBE28,     {{0x1200, 0x137F}}, 480,   737,  484},
    {ULE29, UBE29,     {{0x13A0, 0x13FF}}, 192,   385,  195},
    {ULE30, UBE30,     {{0x1400, 0x167F}}, 736,   993,  741},
    {ULE31, UBE31,     {{0x1680, 0x169F}}, 128,   257,  131},
    {ULE32, UBE32,     {{0x16A0, 0x16FF}}, 192,   385,  195},
    {ULE33, UBE33,     {{0x1700, 0x171F}}, 128,   257,  131},
    {ULE34, UBE34,     {{0x1720, 0x173F}}, 128,   225,  131},
    {ULE35, UBE35,     {{0x1740, 0x175F}}, 128,   225,  131},
    {ULE36, UBE36,     {{0x1760, 0x177F}}, 128,   225,  131},
    {ULE37, UBE37,     {{0x1780, 0x17FF}}, 224,   449,  227},
    {ULE38, UBE38,     {{0x1800, 0x18AF}}, 272,   449,  275},
    {ULE39, UBE39,     {{0x1E00, 0x1EFF}}, 352,   609,  355},
    {ULE40, UBE40,     {{0x1F00, 0x1FFF}}, 352,   609,  355},
    {ULE41, UBE41,     {{0x2F00, 0x2FDF}}, 320,   545,  323},
    {ULE42, UBE42,     {{0x3040, 0x309F}}, 192,   321,  195},
    {ULE43, UBE43,     {{0x30A0, 0x30FF}}, 192,   385,  195},
    {ULE44, UBE44,     {{0x3100, 0x312F}}, 144,   273,  147},
    {ULE45, UBE45,     {{0x3130, 0x318F}}, 192,   305,  195},
    {ULE46, UBE46,     {{0x3190, 0x319F}}, 112,   225,  115},
    {ULE47, UBE47,     {{0x31A0, 0x31BF}}, 128,   257,  131},
    {ULE48, UBE48,     {{0x31F0, 0x31FF}}, 112,   225,  115},
    {ULE49, UBE49,     {{0xAC00, 0xD7AF}}, 11280, 11537, 11326},
    {ULE50, UBE50,     {{0xFB50, 0xFDFF}}, 784,  1041,  789},
    {ULE51, NO_RECORD, {{0x2E80, 0x2EFF}, {0x3000, 0x303F}, {0x3200, 0x4DBF}, {0x4E00, 0x9FFF},
                        {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}}, 28928, 29045, 0},
};
// clang-format on

EntryList utf16_entries(const BlockTable& table, bool big_endian) {
    EntryList entries;
    auto add = [&](std::uint32_t cp) {
        // The casts keep the low 16 bits only, so a range must stay within the BMP; a higher code
        // point would need a surrogate pair.
        const auto hi = static_cast<std::uint8_t>(cp >> 8), lo = static_cast<std::uint8_t>(cp);
        // U+0416 becomes 04 16 in big-endian and 16 04 in little-endian order.
        entries.push_back(big_endian ? make_entry({hi, lo}, cp) : make_entry({lo, hi}, cp));
    };
    // The controls below U+0020 get no entry, but U+007F does, which makes 96 common entries per
    // block.
    for (std::uint32_t cp = 0x20; cp <= 0x7F; ++cp) add(cp);
    for (const Range& r : table.ranges)
        for (std::uint32_t cp = r.first; cp <= r.last; ++cp) add(cp);
    return entries;
}

// Encodes each BMP code point from U+0020 up, except surrogates, and counts the results by length,
// so that a wrong encoding length shows up under its own label and not just in the total.
TableSpec utf8_table() {
    TableSpec t;
    t.record = UTF8;
    t.label = label_of(UTF8);
    // Indexed by sequence length. The loop ends at U+FFFF, so the length is at most 3; going
    // beyond the BMP would need a fifth slot. Slot 0 stays zero.
    std::size_t by_length[4] = {};
    for (std::uint32_t cp = 0x20; cp <= 0xFFFF; ++cp) {
        // The 2048 surrogates have no UTF-8 form. Without them, the 65504 values from U+0020 to
        // U+FFFF leave the 63456 entries expected below.
        if (is_surrogate(cp)) continue;
        std::uint8_t bytes[4];
        const std::uint8_t* const end = put_utf8(bytes, cp);
        t.entries.push_back(make_entry(bytes, static_cast<std::size_t>(end - bytes), cp));
        ++by_length[t.entries.back().length];
    }
    require_count(t.label, "one-byte entries", 96, by_length[1]);
    require_count(t.label, "two-byte entries", 1920, by_length[2]);
    // U+0800..U+FFFF is 63488 values, less the 2048 surrogates.
    require_count(t.label, "three-byte entries", 61440, by_length[3]);
    t.expected_entries = 63456;
    // 1 root, 142 first bytes (96 ASCII, 30 two-byte leads, 16 three-byte leads), 1920 + 960
    // second bytes and 61440 third bytes.
    t.expected_nodes = 64463;
    return t;
}

}  // namespace

// Puts UTF-8 first, then the blocks in the order of BLOCK_TABLES, little-endian before big-endian
// where a block has both.
std::vector<TableSpec> unicode_tables() {
    std::vector<TableSpec> tables;
    tables.push_back(utf8_table());
    for (const BlockTable& block : BLOCK_TABLES) {
        // Has to be settled before the entries are made: it picks the byte order of the ule
        // record, and the same test further down skips the second table.
        const bool big_endian_ule = block.ube == NO_RECORD;
        TableSpec ule;
        ule.record = block.ule;
        ule.label = label_of(block.ule);
        ule.entries = utf16_entries(block, big_endian_ule);
        ule.expected_entries = block.entries;
        ule.expected_nodes = block.ule_nodes;
        ule.question_mark_rule = false;
        tables.push_back(std::move(ule));
        if (block.ube == NO_RECORD) continue;
        TableSpec ube;
        ube.record = block.ube;
        ube.label = label_of(block.ube);
        ube.entries = utf16_entries(block, true);
        // Byte order changes how prefixes are shared but not how many characters there are, so
        // both tables expect the same entry count and differ in nodes.
        ube.expected_entries = block.entries;
        ube.expected_nodes = block.ube_nodes;
        ube.question_mark_rule = false;
        tables.push_back(std::move(ube));
    }
    return tables;
}

}  // namespace velmorat::gen
