// The one-byte code pages that follow a published table: the vendor's or the
// standard's base mapping (mappings/sb-*.txt), the changes that the platform's
// own table makes to it, and the entry filter. Every table is checked against
// its entry count and the values that tell one edition of a page from another.
#include <string>

#include "families.h"
#include "generator_check.h"
#include "single_byte_rules.h"

namespace velmorat::gen {
namespace {

enum class Family { oem, windows, ebcdic, mac, iso8859, koi8, seven_bit };

struct Telling {
    std::uint8_t byte;
    std::uint32_t code_point;  // NO_CHAR: the byte gives no entry
};

struct SingleByteTable {
    int record;
    const char* label;
    Family family;
    const char* base;  // mapping file
    std::size_t entries;
    Changes changes;
    std::vector<Telling> telling;
};

// In the 7-bit pages a change replaces the ASCII character of the same byte.
Changes national(std::initializer_list<Telling> replaced) {
    Changes out;
    for (const Telling& t : replaced) out.push_back({t.byte, t.byte, t.code_point});
    return out;
}

// Mac OS Arabic repeats ASCII punctuation at 0x80 + its ASCII byte, for
// right-to-left text; the platform gives the repeats private-use code points.
Changes right_to_left_repeats(std::initializer_list<ByteSpan> spans, std::uint32_t first_to) {
    Changes out;
    std::uint32_t to = first_to;
    for (const ByteSpan& span : spans)
        for (unsigned b = span.first; b <= span.last; ++b)
            out.push_back({static_cast<std::uint8_t>(b), b - 0x80, to++});
    return out;
}

// A run of bytes each mapping to a consecutive code point, to check a block
// of half-width forms or letters.
std::vector<Telling> run_of(std::uint8_t first, std::uint8_t last, std::uint32_t first_cp) {
    std::vector<Telling> out;
    for (unsigned b = first; b <= last; ++b)
        out.push_back({static_cast<std::uint8_t>(b), first_cp + (b - first)});
    return out;
}

std::vector<Telling> tellings(std::initializer_list<std::vector<Telling>> groups) {
    std::vector<Telling> out;
    for (const auto& g : groups) out.insert(out.end(), g.begin(), g.end());
    return out;
}

constexpr std::uint32_t N = NO_CHAR;

// ISO 8859-8 as the platform has it, visual and logical alike: the undefined
// bytes and the two direction marks take private-use code points in one
// ascending run, and the macron becomes the overline.
Changes iso_8859_8() {
    return changes({one(0xAF, 0x00AF, 0x203E),
                    consecutive({{0xA1, 0xA1}, {0xBF, 0xDE}, {0xFB, 0xFC}}, N, 0xF79C),
                    one(0xFD, 0x200E, 0xF7BF), one(0xFE, 0x200F, 0xF7C0), one(0xFF, N, 0xF7C1)});
}

// Blocks of letters that a page holds whole, by their number of code points.
struct RangeCount {
    int record;
    std::uint32_t first, last;
    std::size_t count;
};

const RangeCount RANGE_COUNTS[] = {
    {84, 0xFF61, 0xFF9F, 63},  // IBM290: all half-width katakana
    {89, 0xFFA0, 0xFFDC, 52},  // IBM833: all half-width Hangul letters
};

// clang-format off
std::vector<SingleByteTable> single_byte_list() {
    using F = Family;
    return {
    // OEM (DOS) pages.
    {1, "IBM437", F::oem, "sb-cp437", 224, {}, {}},
    {4, "DOS-720", F::oem, "sb-cp720", 224, {}, {}},
    {5, "ibm737", F::oem, "sb-cp737", 224, {}, {}},
    {6, "ibm775", F::oem, "sb-cp775", 224, {}, {}},
    {7, "ibm850", F::oem, "sb-cp850", 224, {}, {}},
    {8, "ibm852", F::oem, "sb-cp852", 224, {}, {}},
    {9, "IBM855", F::oem, "sb-cp855", 224, {}, {}},
    {10, "ibm857", F::oem, "sb-cp857", 224,
     changes({one(0xD5, N, 0xF8BB), one(0xE7, N, 0xF8BC), one(0xF2, N, 0xF8BD)}), {}},
    {11, "IBM00858", F::oem, "sb-cp858", 224, {}, {}},
    {12, "IBM860", F::oem, "sb-cp860", 224, {}, {}},
    {13, "ibm861", F::oem, "sb-cp861", 224, {}, {}},
    {14, "DOS-862", F::oem, "sb-cp862", 224, {}, {}},
    {15, "IBM863", F::oem, "sb-cp863", 224, {}, {}},
    {16, "IBM864", F::oem, "sb-cp864", 224,
     changes({one(0x25, 0x066A, 0x0025), c1_fill({{0x9B, 0x9C}, {0x9F, 0x9F}}),
              one(0xA6, N, 0xF8BE), one(0xA7, N, 0xF8BF), one(0xFF, N, 0xF8C0)}), {}},
    {17, "IBM865", F::oem, "sb-cp865", 224, {}, {}},
    {18, "cp866", F::oem, "sb-cp866", 224, {}, {}},
    {19, "ibm869", F::oem, "sb-cp869", 224,
     c1_fill({{0x80, 0x85}, {0x87, 0x87}, {0x93, 0x94}}), {}},

    // Windows ANSI pages.
    {21, "windows-874", F::windows, "sb-cp874", 224,
     changes({c1_fill({{0x81, 0x84}, {0x86, 0x90}, {0x98, 0x9F}}),
              consecutive({{0xDB, 0xDE}}, N, 0xF8C1), consecutive({{0xFC, 0xFF}}, N, 0xF8C5)}), {}},
    {39, "windows-1250", F::windows, "sb-cp1250", 224,
     c1_fill({{0x81, 0x81}, {0x83, 0x83}, {0x88, 0x88}, {0x90, 0x90}, {0x98, 0x98}}), {}},
    {40, "windows-1251", F::windows, "sb-cp1251", 224, c1_fill({{0x98, 0x98}}), {}},
    {41, "windows-1252", F::windows, "sb-cp1252", 224,
     c1_fill({{0x81, 0x81}, {0x8D, 0x8D}, {0x8F, 0x90}, {0x9D, 0x9D}}), {{0x80, 0x20AC}}},
    {42, "windows-1253", F::windows, "sb-cp1253", 224,
     changes({c1_fill({{0x81, 0x81}, {0x88, 0x88}, {0x8A, 0x8A}, {0x8C, 0x90}, {0x98, 0x98},
                       {0x9A, 0x9A}, {0x9C, 0x9F}}),
              one(0xAA, N, 0xF8F9), one(0xD2, N, 0xF8FA), one(0xFF, N, 0xF8FB)}), {}},
    {43, "windows-1254", F::windows, "sb-cp1254", 224,
     c1_fill({{0x81, 0x81}, {0x8D, 0x90}, {0x9D, 0x9E}}), {}},
    {44, "windows-1255", F::windows, "sb-cp1255", 224,
     changes({c1_fill({{0x81, 0x81}, {0x8A, 0x8A}, {0x8C, 0x90}, {0x9A, 0x9A}, {0x9C, 0x9F}}),
              one(0xCA, N, 0x05BA), consecutive({{0xD9, 0xDF}}, N, 0xF88D),
              one(0xFB, N, 0xF894), one(0xFC, N, 0xF895), one(0xFF, N, 0xF896)}), {}},
    {45, "windows-1256", F::windows, "sb-cp1256", 224, {}, {}},
    {46, "windows-1257", F::windows, "sb-cp1257", 224,
     changes({c1_fill({{0x81, 0x81}, {0x83, 0x83}, {0x88, 0x88}, {0x8A, 0x8A}, {0x8C, 0x8C},
                       {0x90, 0x90}, {0x98, 0x98}, {0x9A, 0x9A}, {0x9C, 0x9C}, {0x9F, 0x9F}}),
              one(0xA1, N, 0xF8FC), one(0xA5, N, 0xF8FD)}), {}},
    {47, "windows-1258", F::windows, "sb-cp1258", 224,
     c1_fill({{0x81, 0x81}, {0x8A, 0x8A}, {0x8D, 0x90}, {0x9A, 0x9A}, {0x9D, 0x9E}}), {}},

    // EBCDIC pages.
    {0, "IBM037", F::ebcdic, "sb-ibm037", 223, {}, {}},
    {2, "IBM500", F::ebcdic, "sb-ibm500", 223, {}, {}},
    {20, "IBM870", F::ebcdic, "sb-ibm870", 223, {}, {}},
    {22, "cp875", F::ebcdic, "sb-ibm875", 217, {}, {}},
    {27, "IBM1026", F::ebcdic, "sb-ibm1026", 223, {}, {{0x9A, 0x00AA}}},
    {28, "IBM01047", F::ebcdic, "sb-ibm1047", 223,
     changes({one(0x15, 0x0085, 0x000A), one(0x25, 0x000A, 0x0085)}), {}},
    {29, "IBM01140", F::ebcdic, "sb-ibm1140", 223, {}, {{0x9F, 0x20AC}}},
    {30, "IBM01141", F::ebcdic, "sb-ibm1141", 223, {}, {{0x9F, 0x20AC}}},
    {31, "IBM01142", F::ebcdic, "sb-ibm1142", 223, {}, {{0x5A, 0x20AC}}},
    {32, "IBM01143", F::ebcdic, "sb-ibm1143", 223, {}, {{0x5A, 0x20AC}}},
    {33, "IBM01144", F::ebcdic, "sb-ibm1144", 223, {}, {{0x9F, 0x20AC}}},
    {34, "IBM01145", F::ebcdic, "sb-ibm1145", 223, {}, {{0x9F, 0x20AC}}},
    {35, "IBM01146", F::ebcdic, "sb-ibm1146", 223, {}, {{0x9F, 0x20AC}}},
    {36, "IBM01147", F::ebcdic, "sb-ibm1147", 223, {}, {{0x9F, 0x20AC}}},
    {37, "IBM01148", F::ebcdic, "sb-ibm1148", 223, {}, {{0x9F, 0x20AC}}},
    {38, "IBM01149", F::ebcdic, "sb-ibm1149", 223, {}, {{0x9F, 0x20AC}}},
    {78, "IBM273", F::ebcdic, "sb-ibm273", 223, {}, {{0xBC, 0x00AF}}},
    {79, "IBM277", F::ebcdic, "sb-ibm277", 223, {}, {}},
    {80, "IBM278", F::ebcdic, "sb-ibm278", 223, {}, {}},
    {81, "IBM280", F::ebcdic, "sb-ibm280", 223, {}, {}},
    {82, "IBM284", F::ebcdic, "sb-ibm284", 223, {}, {}},
    {83, "IBM285", F::ebcdic, "sb-ibm285", 223, {}, {}},
    // Katakana as the half-width forms; the small Latin letters sit where
    // the katakana leave room.
    {84, "IBM290", F::ebcdic, "sb-ibm290", 195, {},
     tellings({run_of(0x62, 0x69, 'a'), run_of(0x71, 0x78, 'i'), {{0x8B, 'q'}, {0x9B, 'r'},
               {0xAB, 's'}}, run_of(0xB3, 0xB9, 't'), {{0x41, 0xFF61}, {0xBF, 0xFF9F}}})},
    {85, "IBM297", F::ebcdic, "sb-ibm297", 223, {}, {}},
    {88, "IBM424", F::ebcdic, "sb-ibm424", 185, {}, {{0xB3, 0x2022}, {0xBC, 0x203E}}},
    {89, "x-EBCDIC-KoreanExtended", F::ebcdic, "sb-ibm833", 184, {},
     {{0x42, 0xFFA0}, {0xBC, 0xFFDC}, {0xA0, 0x203E}, {0xE0, 0x20A9}}},
    // IBM 838 has each of five tone marks at two bytes; the platform keeps
    // only the codes that it converts the marks to.
    {90, "IBM-Thai", F::ebcdic, "sb-ibm838", 218,
     changes({one(0x51, 0x0E48, N), one(0xCA, 0x0E49, N), one(0xE1, 0x0E4A, N),
              one(0xFD, 0x0E4B, N), one(0xFE, 0x0E4C, N)}),
     {{0xED, 0x0E48}, {0xEE, 0x0E49}, {0xEF, 0x0E4A}, {0xFA, 0x0E4B}, {0xFB, 0x0E4C}}},
    {92, "IBM871", F::ebcdic, "sb-ibm871", 223, {}, {}},
    {95, "IBM00924", F::ebcdic, "sb-ibm1047", 222,
     changes({one(0x15, 0x0085, 0x000A), one(0x25, 0x000A, 0x0085), one(0x4A, 0x00A2, 0x00DD),
              one(0x6A, 0x00A6, 0x0160), one(0x9D, 0x00B8, 0x017E), one(0x9F, 0x00A4, 0x20AC),
              one(0xB0, 0x00AC, 0x00A2), one(0xB7, 0x00BC, 0x0152), one(0xB8, 0x00BD, 0x0153),
              one(0xB9, 0x00BE, N), one(0xBA, 0x00DD, 0x00AC), one(0xBB, 0x00A8, 0x0161),
              one(0xBE, 0x00B4, 0x017D)}), {}},
    {99, "cp1025", F::ebcdic, "sb-ibm1025", 223, {}, {}},

    // Macintosh pages: Apple's current tables, with the older assignments
    // that the platform keeps.
    {49, "macintosh", F::mac, "sb-mac-roman", 224, one(0xBD, 0x03A9, 0x2126),
     {{0xDB, 0x20AC}}},
    {53, "x-mac-arabic", F::mac, "sb-mac-arabic", 224,
     changes({right_to_left_repeats({{0xA0, 0xA4}, {0xA6, 0xAB}, {0xAD, 0xAF}, {0xBA, 0xBA},
                                     {0xBC, 0xBE}, {0xDB, 0xDF}, {0xFB, 0xFD}}, 0xF827),
              one(0xC0, 0x274A, 0x066D)}), {{0xFD, 0xF840}}},
    {55, "x-mac-greek", F::mac, "sb-mac-greek", 224,
     changes({one(0x9C, 0x20AC, 0x00AD), one(0xAF, 0x00B7, 0x0387), one(0xFF, 0x00AD, 0xF8A0)}),
     {}},
    {56, "x-mac-cyrillic", F::mac, "sb-mac-cyrillic", 224,
     changes({one(0xA2, 0x0490, 0x00A2), one(0xB6, 0x0491, 0x2202), one(0xFF, 0x20AC, 0x00A4)}),
     {}},
    {58, "x-mac-romanian", F::mac, "sb-mac-romanian", 224,
     changes({one(0xAF, 0x0218, 0x015E), one(0xBD, 0x03A9, 0x2126), one(0xBF, 0x0219, 0x015F),
              one(0xDB, 0x20AC, 0x00A4), one(0xDE, 0x021A, 0x0162), one(0xDF, 0x021B, 0x0163)}),
     {}},
    // Mac OS Ukrainian is Mac OS Cyrillic, ґ and Ґ included.
    {59, "x-mac-ukrainian", F::mac, "sb-mac-cyrillic", 224, one(0xFF, 0x20AC, 0x00A4),
     {{0xA2, 0x0490}, {0xB6, 0x0491}}},
    {61, "x-mac-ce", F::mac, "sb-mac-centeuro", 224, {}, {}},
    {62, "x-mac-icelandic", F::mac, "sb-mac-icelandic", 224,
     changes({one(0xBD, 0x03A9, 0x2126), one(0xDB, 0x20AC, 0x00A4)}), {}},
    {63, "x-mac-turkish", F::mac, "sb-mac-turkish", 224, one(0xBD, 0x03A9, 0x2126), {}},
    {64, "x-mac-croatian", F::mac, "sb-mac-croatian", 224,
     changes({one(0xBD, 0x03A9, 0x2126), one(0xDB, 0x20AC, 0x00A4)}), {}},

    // ISO 8859 parts.
    {102, "iso-8859-1", F::iso8859, "sb-iso-8859-1", 224, {}, {}},
    {103, "iso-8859-2", F::iso8859, "sb-iso-8859-2", 224, {}, {}},
    {104, "iso-8859-3", F::iso8859, "sb-iso-8859-3", 224,
     consecutive({{0xA5, 0xA5}, {0xAE, 0xAE}, {0xBE, 0xBE}, {0xC3, 0xC3}, {0xD0, 0xD0},
                  {0xE3, 0xE3}, {0xF0, 0xF0}}, N, 0xF7F5), {}},
    {105, "iso-8859-4", F::iso8859, "sb-iso-8859-4", 224, {}, {}},
    {106, "iso-8859-5", F::iso8859, "sb-iso-8859-5", 224, {}, {}},
    {107, "iso-8859-6", F::iso8859, "sb-iso-8859-6", 224,
     consecutive({{0xA1, 0xA3}, {0xA5, 0xAB}, {0xAE, 0xBA}, {0xBC, 0xBE}, {0xC0, 0xC0},
                  {0xDB, 0xDF}, {0xF3, 0xFF}}, N, 0xF7C8), {{0xFF, 0xF7F4}}},
    {108, "iso-8859-7", F::iso8859, "sb-iso-8859-7", 224,
     changes({one(0xA1, 0x2018, 0x02BD), one(0xA2, 0x2019, 0x02BC), one(0xA4, 0x20AC, 0xF7C2),
              one(0xA5, 0x20AF, 0xF7C3), one(0xAA, 0x037A, 0xF7C4), one(0xAE, N, 0xF7C5),
              one(0xD2, N, 0xF7C6), one(0xFF, N, 0xF7C7)}), {}},
    {109, "iso-8859-8", F::iso8859, "sb-iso-8859-8", 224, iso_8859_8(), {}},
    {110, "iso-8859-9", F::iso8859, "sb-iso-8859-9", 224, {}, {}},
    {111, "iso-8859-13", F::iso8859, "sb-iso-8859-13", 224, {}, {}},
    {112, "iso-8859-15", F::iso8859, "sb-iso-8859-15", 224, {}, {}},
    {113, "iso-8859-8-i", F::iso8859, "sb-iso-8859-8", 224, iso_8859_8(), {}},

    // KOI8 pages.
    {91, "koi8-r", F::koi8, "sb-koi8-r", 224, {}, {}},
    {101, "koi8-u", F::koi8, "sb-koi8-u", 224,
     changes({one(0xAE, 0x255D, 0x045E), one(0xBE, 0x256C, 0x040E)}), {}},

    // 7-bit pages.
    {71, "x-IA5", F::seven_bit, "sb-us-ascii", 96,
     national({{0x24, 0x00A4}, {0x7E, 0x203E}, {0x7F, 0x2207}}), {}},
    {72, "x-IA5-German", F::seven_bit, "sb-us-ascii", 96,
     national({{0x40, 0x00A7}, {0x5B, 0x00C4}, {0x5C, 0x00D6}, {0x5D, 0x00DC}, {0x7B, 0x00E4},
               {0x7C, 0x00F6}, {0x7D, 0x00FC}, {0x7E, 0x00DF}}), {}},
    {73, "x-IA5-Swedish", F::seven_bit, "sb-us-ascii", 96,
     national({{0x24, 0x00A4}, {0x40, 0x00C9}, {0x5B, 0x00C4}, {0x5C, 0x00D6}, {0x5D, 0x00C5},
               {0x5E, 0x00DC}, {0x60, 0x00E9}, {0x7B, 0x00E4}, {0x7C, 0x00F6}, {0x7D, 0x00E5},
               {0x7E, 0x00FC}}), {}},
    {74, "x-IA5-Norwegian", F::seven_bit, "sb-us-ascii", 96,
     national({{0x23, 0x00A7}, {0x5B, 0x00C6}, {0x5C, 0x00D8}, {0x5D, 0x00C5}, {0x7B, 0x00E6},
               {0x7C, 0x00F8}, {0x7D, 0x00E5}, {0x7E, 0x007C}}), {}},
    {75, "us-ascii", F::seven_bit, "sb-us-ascii", 96, {}, {{0x7F, 0x007F}}},
    };
}
// clang-format on

void check_family(const SingleByteTable& t, const ByteMap& base, const EntryList& entries) {
    const std::string label = t.label;
    switch (t.family) {
        case Family::oem:
            require_entry(label, entries, 0x7F, 0x007F);
            // Where 0xE6 holds the micro sign, it is the sign, not the Greek letter.
            for (const int micro_page : {1, 4, 6, 7, 10, 11, 12, 13, 14, 15, 17})
                if (t.record == micro_page) require_entry(label, entries, 0xE6, 0x00B5);
            [[fallthrough]];
        case Family::windows:
            // The C1 fill leaves no byte of 0x80..0x9F open.
            for (unsigned b = 0x80; b <= 0x9F; ++b)
                require(entry_of(entries, static_cast<std::uint8_t>(b)) != NO_CHAR, label,
                        "a byte of 0x80..0x9F without a character");
            break;
        case Family::ebcdic: {
            const bool newline_swapped = t.record == 28 || t.record == 95;
            if (!newline_swapped) {
                require_ebcdic_controls(label, entries);
            } else {
                require_entry(label, entries, 0x15, NO_CHAR);
                require_entry(label, entries, 0x25, 0x0085);
            }
            require(base[0x6F] == 0x3F, label, "0x6F is not the question mark");
            require_entry(label, entries, 0x6F, NO_CHAR);
            require_entry(label, entries, 0x40, 0x0020);
            break;
        }
        case Family::mac:
            for (unsigned b = 0x20; b <= 0x7F; ++b)
                require_entry(label, entries, static_cast<std::uint8_t>(b), b);
            break;
        case Family::iso8859:
            for (unsigned b = 0x80; b <= 0x9F; ++b)
                require_entry(label, entries, static_cast<std::uint8_t>(b), b);
            break;
        case Family::koi8:
            break;
        case Family::seven_bit:
            for (unsigned b = 0x80; b <= 0xFF; ++b)
                require_entry(label, entries, static_cast<std::uint8_t>(b), NO_CHAR);
            break;
    }
}

}  // namespace

std::vector<TableSpec> single_byte_tables() {
    std::vector<TableSpec> out;
    std::size_t total = 0;
    for (const SingleByteTable& t : single_byte_list()) {
        const ByteMap base = read_byte_map(t.base);
        ByteMap map = base;
        apply_changes(t.label, map, t.changes);
        EntryList entries = one_byte_entries(map);
        require_count(t.label, "entries", t.entries, entries.size());
        check_family(t, base, entries);
        for (const ByteChange& c : t.changes)
            require_entry(t.label, entries, c.byte, c.to < 0x20 ? NO_CHAR : c.to);
        for (const Telling& v : t.telling) require_entry(t.label, entries, v.byte, v.code_point);
        for (const RangeCount& r : RANGE_COUNTS) {
            if (r.record != t.record) continue;
            std::size_t in_range = 0;
            for (const TrieEntry& e : entries)
                in_range += e.code_point >= r.first && e.code_point <= r.last;
            require_count(t.label, "code points of its letter block", r.count, in_range);
        }
        total += entries.size();
        TableSpec made_table;
        made_table.record = t.record;
        made_table.label = t.label;
        made_table.entries = std::move(entries);
        made_table.expected_entries = t.entries;
        made_table.expected_nodes = t.entries + 1;
        out.push_back(std::move(made_table));
    }
    require_count("single-byte tables", "tables", 86, out.size());
    require_count("single-byte tables", "entries", SINGLE_BYTE_TOTAL_ENTRIES, total);
    return out;
}

}  // namespace velmorat::gen
