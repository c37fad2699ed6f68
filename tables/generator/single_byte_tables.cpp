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

// The family only selects the checks in check_family; it has no influence on how a table is built.
enum class Family { oem, windows, ebcdic, mac, iso8859, koi8, seven_bit };

// A byte and the code point it should have. Most lists of these state what the finished entries
// must hold, but national reads them as replacements to make.
struct Telling {
    std::uint8_t byte;
    std::uint32_t code_point;  // NO_CHAR: the byte gives no entry
};

// One row of the list: where a table starts, what is changed, and what the result must look like.
// The rows use designated initialisers, which C++ accepts only in declaration order, so moving a
// member here means reordering the rows as well.
struct SingleByteTable {
    // Identifies the page: it gives the label for messages, goes into the finished table, and
    // picks out the pages that need checks of their own.
    int record;
    Family family;
    // Rows may share a base and differ only in their changes. The two ISO 8859-8 pages, for
    // example, both start from sb-iso-8859-8, and IBM00924 starts from the base of IBM01047.
    const char* base;  // mapping file
    // The count after the changes and the filter. A full page gives 256 - 32 = 224, as the C0
    // controls drop out; a full EBCDIC page gives 223, as its question mark drops out too; a 7-bit
    // page gives 128 - 32 = 96. Removing characters lowers it: IBM_THAI loses five marks, 223 - 5
    // = 218.
    std::size_t entries;
    // Left empty when the platform's table equals the base after filtering.
    Changes changes = {};
    // Values checked in the finished entries in addition to the changes, so they can also pin down
    // bytes that come straight from the base.
    std::vector<Telling> telling = {};
};

// In the 7-bit pages a change replaces the ASCII character of the same byte.
Changes national(std::initializer_list<Telling> replaced) {
    Changes out;
    // An ASCII byte equals its code point, so the byte serves as the expected `from` too. {0x24,
    // 0x00A4} becomes a change of byte 0x24 from U+0024 to U+00A4, and a base that is not ASCII at
    // that byte stops the build.
    for (const Telling& t : replaced) out.push_back({t.byte, t.byte, t.code_point});
    return out;
}

// Mac OS Arabic repeats ASCII punctuation at 0x80 + its ASCII byte, for
// right-to-left text; the platform gives the repeats private-use code points.
Changes right_to_left_repeats(std::initializer_list<ByteSpan> spans, std::uint32_t first_to) {
    Changes out;
    // The target counts bytes listed, not byte values, so a gap between spans costs no code point:
    // 0xA4 gets 0xF82B and 0xA6 gets 0xF82C. The seven spans of the Arabic page hold 26 bytes,
    // which ends the run at 0xF827 + 25 = 0xF840 on 0xFD. Adding a byte in the middle would shift
    // the code points after it.
    std::uint32_t to = first_to;
    for (const ByteSpan& span : spans)
        for (unsigned b = span.first; b <= span.last; ++b)
            out.push_back({static_cast<std::uint8_t>(b), b - 0x80, to++});
    return out;
}

// A run of bytes each mapping to a consecutive code point, to check a block
// of half-width forms or letters.
std::vector<Telling> run_of(std::uint8_t first, std::uint8_t last, std::uint32_t first_cp) {
    // Both ends are inclusive: run_of(0x62, 0x69, 'a') expects the eight letters a to h. On IBM290
    // the runs of 8, 8 and 7 bytes and the three single letters q, r and s make up the 26 small
    // letters.
    std::vector<Telling> out;
    for (unsigned b = first; b <= last; ++b)
        out.push_back({static_cast<std::uint8_t>(b), first_cp + (b - first)});
    return out;
}

// Joins runs and single values into one list, because a row has room for only one. The groups are
// copied in order, and a byte named twice is simply checked twice.
std::vector<Telling> tellings(std::initializer_list<std::vector<Telling>> groups) {
    std::vector<Telling> out;
    for (const auto& g : groups) out.insert(out.end(), g.begin(), g.end());
    return out;
}

// A short form for the rows. As the `from` of a change it means that the base leaves the byte
// open; as the `to` it takes the character away, as IBM_THAI does with five bytes.
constexpr std::uint32_t N = NO_CHAR;

// ISO 8859-8 as the platform has it, visual and logical alike: the undefined
// bytes and the two direction marks take private-use code points in one
// ascending run, and the macron becomes the overline.
Changes iso_8859_8() {
    // The run is split by what the base holds. 0xA1 takes 0xF79C, 0xBF..0xDE take 0xF79D..0xF7BC,
    // and 0xFB and 0xFC take 0xF7BD and 0xF7BE, all from open bytes. 0xFD and 0xFE hold direction
    // marks in the base, so they need changes with another `from`, and 0xFF then ends the run at
    // 0xF7C1. A change to the spans means recomputing the last three by hand.
    return changes({one(0xAF, 0x00AF, 0x203E),
                    consecutive({{0xA1, 0xA1}, {0xBF, 0xDE}, {0xFB, 0xFC}}, N, 0xF79C),
                    one(0xFD, 0x200E, 0xF7BF), one(0xFE, 0x200F, 0xF7C0), one(0xFF, N, 0xF7C1)});
}

// Blocks of letters that a page holds whole, by their number of code points.
struct RangeCount {
    int record;
    // Both ends are inclusive.
    std::uint32_t first, last;
    // Compared with the number of entries in the range, so a code point held by two bytes counts
    // twice.
    std::size_t count;
};

// The katakana range has 63 positions and all are expected. The Hangul range has 61 positions, of
// which Unicode assigns only 52, so its count is lower than its width.
const RangeCount RANGE_COUNTS[] = {
    {IBM290, 0xFF61, 0xFF9F, 63},                    // all half-width katakana
    {X_EBCDIC_KOREAN_EXTENDED, 0xFFA0, 0xFFDC, 52},  // all half-width Hangul letters
};

// clang-format off
std::vector<SingleByteTable> single_byte_list() {
    using F = Family;
    // The order of the rows is the order of the finished tables. A new row also has to be added to
    // the table count of 86 and to SINGLE_BYTE_TOTAL_ENTRIES, or the final checks stop the build.
    // Private-use runs that span several changes are written to join up: on WINDOWS_874,
    // 0xDB..0xDE end at 0xF8C4 and 0xFC starts at 0xF8C5; on ISO_8859_6, 45 bytes starting at
    // 0xF7C8 end at 0xF7F4, which its telling value confirms.
    return {
    // OEM (DOS) pages.
    {.record = IBM437, .family = F::oem, .base = "sb-cp437", .entries = 224},
    {.record = DOS_720, .family = F::oem, .base = "sb-cp720", .entries = 224},
    {.record = IBM737, .family = F::oem, .base = "sb-cp737", .entries = 224},
    {.record = IBM775, .family = F::oem, .base = "sb-cp775", .entries = 224},
    {.record = IBM850, .family = F::oem, .base = "sb-cp850", .entries = 224},
    {.record = IBM852, .family = F::oem, .base = "sb-cp852", .entries = 224},
    {.record = IBM855, .family = F::oem, .base = "sb-cp855", .entries = 224},
    {.record = IBM857, .family = F::oem, .base = "sb-cp857", .entries = 224,
     .changes = changes({one(0xD5, N, 0xF8BB), one(0xE7, N, 0xF8BC), one(0xF2, N, 0xF8BD)})},
    {.record = IBM00858, .family = F::oem, .base = "sb-cp858", .entries = 224},
    {.record = IBM860, .family = F::oem, .base = "sb-cp860", .entries = 224},
    {.record = IBM861, .family = F::oem, .base = "sb-cp861", .entries = 224},
    {.record = DOS_862, .family = F::oem, .base = "sb-cp862", .entries = 224},
    {.record = IBM863, .family = F::oem, .base = "sb-cp863", .entries = 224},
    {.record = IBM864, .family = F::oem, .base = "sb-cp864", .entries = 224,
     .changes = changes({one(0x25, 0x066A, 0x0025), c1_fill({{0x9B, 0x9C}, {0x9F, 0x9F}}),
                         one(0xA6, N, 0xF8BE), one(0xA7, N, 0xF8BF), one(0xFF, N, 0xF8C0)})},
    {.record = IBM865, .family = F::oem, .base = "sb-cp865", .entries = 224},
    {.record = CP866, .family = F::oem, .base = "sb-cp866", .entries = 224},
    {.record = IBM869, .family = F::oem, .base = "sb-cp869", .entries = 224,
     .changes = c1_fill({{0x80, 0x85}, {0x87, 0x87}, {0x93, 0x94}})},

    // Windows ANSI pages.
    {.record = WINDOWS_874, .family = F::windows, .base = "sb-cp874", .entries = 224,
     .changes = changes({c1_fill({{0x81, 0x84}, {0x86, 0x90}, {0x98, 0x9F}}),
                         consecutive({{0xDB, 0xDE}}, N, 0xF8C1),
                         consecutive({{0xFC, 0xFF}}, N, 0xF8C5)})},
    {.record = WINDOWS_1250, .family = F::windows, .base = "sb-cp1250", .entries = 224,
     .changes = c1_fill({{0x81, 0x81}, {0x83, 0x83}, {0x88, 0x88}, {0x90, 0x90}, {0x98, 0x98}})},
    {.record = WINDOWS_1251, .family = F::windows, .base = "sb-cp1251", .entries = 224,
     .changes = c1_fill({{0x98, 0x98}})},
    {.record = WINDOWS_1252, .family = F::windows, .base = "sb-cp1252", .entries = 224,
     .changes = c1_fill({{0x81, 0x81}, {0x8D, 0x8D}, {0x8F, 0x90}, {0x9D, 0x9D}}),
     .telling = {{0x80, 0x20AC}}},
    {.record = WINDOWS_1253, .family = F::windows, .base = "sb-cp1253", .entries = 224,
     .changes = changes({c1_fill({{0x81, 0x81}, {0x88, 0x88}, {0x8A, 0x8A}, {0x8C, 0x90},
                                  {0x98, 0x98}, {0x9A, 0x9A}, {0x9C, 0x9F}}),
                         one(0xAA, N, 0xF8F9), one(0xD2, N, 0xF8FA), one(0xFF, N, 0xF8FB)})},
    {.record = WINDOWS_1254, .family = F::windows, .base = "sb-cp1254", .entries = 224,
     .changes = c1_fill({{0x81, 0x81}, {0x8D, 0x90}, {0x9D, 0x9E}})},
    {.record = WINDOWS_1255, .family = F::windows, .base = "sb-cp1255", .entries = 224,
     .changes = changes({c1_fill({{0x81, 0x81}, {0x8A, 0x8A}, {0x8C, 0x90}, {0x9A, 0x9A},
                                  {0x9C, 0x9F}}),
                         one(0xCA, N, 0x05BA), consecutive({{0xD9, 0xDF}}, N, 0xF88D),
                         one(0xFB, N, 0xF894), one(0xFC, N, 0xF895), one(0xFF, N, 0xF896)})},
    {.record = WINDOWS_1256, .family = F::windows, .base = "sb-cp1256", .entries = 224},
    {.record = WINDOWS_1257, .family = F::windows, .base = "sb-cp1257", .entries = 224,
     .changes = changes({c1_fill({{0x81, 0x81}, {0x83, 0x83}, {0x88, 0x88}, {0x8A, 0x8A},
                                  {0x8C, 0x8C}, {0x90, 0x90}, {0x98, 0x98}, {0x9A, 0x9A},
                                  {0x9C, 0x9C}, {0x9F, 0x9F}}),
                         one(0xA1, N, 0xF8FC), one(0xA5, N, 0xF8FD)})},
    {.record = WINDOWS_1258, .family = F::windows, .base = "sb-cp1258", .entries = 224,
     .changes = c1_fill({{0x81, 0x81}, {0x8A, 0x8A}, {0x8D, 0x90}, {0x9A, 0x9A}, {0x9D, 0x9E}})},

    // EBCDIC pages.
    {.record = IBM037, .family = F::ebcdic, .base = "sb-ibm037", .entries = 223},
    {.record = IBM500, .family = F::ebcdic, .base = "sb-ibm500", .entries = 223},
    {.record = IBM870, .family = F::ebcdic, .base = "sb-ibm870", .entries = 223},
    {.record = CP875, .family = F::ebcdic, .base = "sb-ibm875", .entries = 217},
    {.record = IBM1026, .family = F::ebcdic, .base = "sb-ibm1026", .entries = 223,
     .telling = {{0x9A, 0x00AA}}},
    {.record = IBM01047, .family = F::ebcdic, .base = "sb-ibm1047", .entries = 223,
     .changes = changes({one(0x15, 0x0085, 0x000A), one(0x25, 0x000A, 0x0085)})},
    {.record = IBM01140, .family = F::ebcdic, .base = "sb-ibm1140", .entries = 223,
     .telling = {{0x9F, 0x20AC}}},
    {.record = IBM01141, .family = F::ebcdic, .base = "sb-ibm1141", .entries = 223,
     .telling = {{0x9F, 0x20AC}}},
    {.record = IBM01142, .family = F::ebcdic, .base = "sb-ibm1142", .entries = 223,
     .telling = {{0x5A, 0x20AC}}},
    {.record = IBM01143, .family = F::ebcdic, .base = "sb-ibm1143", .entries = 223,
     .telling = {{0x5A, 0x20AC}}},
    {.record = IBM01144, .family = F::ebcdic, .base = "sb-ibm1144", .entries = 223,
     .telling = {{0x9F, 0x20AC}}},
    {.record = IBM01145, .family = F::ebcdic, .base = "sb-ibm1145", .entries = 223,
     .telling = {{0x9F, 0x20AC}}},
    {.record = IBM01146, .family = F::ebcdic, .base = "sb-ibm1146", .entries = 223,
     .telling = {{0x9F, 0x20AC}}},
    {.record = IBM01147, .family = F::ebcdic, .base = "sb-ibm1147", .entries = 223,
     .telling = {{0x9F, 0x20AC}}},
    {.record = IBM01148, .family = F::ebcdic, .base = "sb-ibm1148", .entries = 223,
     .telling = {{0x9F, 0x20AC}}},
    {.record = IBM01149, .family = F::ebcdic, .base = "sb-ibm1149", .entries = 223,
     .telling = {{0x9F, 0x20AC}}},
    {.record = IBM273, .family = F::ebcdic, .base = "sb-ibm273", .entries = 223,
     .telling = {{0xBC, 0x00AF}}},
    {.record = IBM277, .family = F::ebcdic, .base = "sb-ibm277", .entries = 223},
    {.record = IBM278, .family = F::ebcdic, .base = "sb-ibm278", .entries = 223},
    {.record = IBM280, .family = F::ebcdic, .base = "sb-ibm280", .entries = 223},
    {.record = IBM284, .family = F::ebcdic, .base = "sb-ibm284", .entries = 223},
    {.record = IBM285, .family = F::ebcdic, .base = "sb-ibm285", .entries = 223},
    // Katakana as the half-width forms; the small Latin letters sit where
    // the katakana leave room.
    {.record = IBM290, .family = F::ebcdic, .base = "sb-ibm290", .entries = 195,
     .telling = tellings({run_of(0x62, 0x69, 'a'), run_of(0x71, 0x78, 'i'),
                          {{0x8B, 'q'}, {0x9B, 'r'}, {0xAB, 's'}}, run_of(0xB3, 0xB9, 't'),
                          {{0x41, 0xFF61}, {0xBF, 0xFF9F}}})},
    {.record = IBM297, .family = F::ebcdic, .base = "sb-ibm297", .entries = 223},
    {.record = IBM424, .family = F::ebcdic, .base = "sb-ibm424", .entries = 185,
     .telling = {{0xB3, 0x2022}, {0xBC, 0x203E}}},
    {.record = X_EBCDIC_KOREAN_EXTENDED, .family = F::ebcdic, .base = "sb-ibm833", .entries = 184,
     .telling = {{0x42, 0xFFA0}, {0xBC, 0xFFDC}, {0xA0, 0x203E}, {0xE0, 0x20A9}}},
    // IBM 838 has each of five tone marks at two bytes; the platform keeps
    // only the codes that it converts the marks to.
    {.record = IBM_THAI, .family = F::ebcdic, .base = "sb-ibm838", .entries = 218,
     .changes = changes({one(0x51, 0x0E48, N), one(0xCA, 0x0E49, N), one(0xE1, 0x0E4A, N),
                         one(0xFD, 0x0E4B, N), one(0xFE, 0x0E4C, N)}),
     .telling = {{0xED, 0x0E48}, {0xEE, 0x0E49}, {0xEF, 0x0E4A}, {0xFA, 0x0E4B}, {0xFB, 0x0E4C}}},
    {.record = IBM871, .family = F::ebcdic, .base = "sb-ibm871", .entries = 223},
    {.record = IBM00924, .family = F::ebcdic, .base = "sb-ibm1047", .entries = 222,
     .changes = changes({one(0x15, 0x0085, 0x000A), one(0x25, 0x000A, 0x0085),
                         one(0x4A, 0x00A2, 0x00DD), one(0x6A, 0x00A6, 0x0160),
                         one(0x9D, 0x00B8, 0x017E), one(0x9F, 0x00A4, 0x20AC),
                         one(0xB0, 0x00AC, 0x00A2), one(0xB7, 0x00BC, 0x0152),
                         one(0xB8, 0x00BD, 0x0153), one(0xB9, 0x00BE, N),
                         one(0xBA, 0x00DD, 0x00AC), one(0xBB, 0x00A8, 0x0161),
                         one(0xBE, 0x00B4, 0x017D)})},
    {.record = CP1025, .family = F::ebcdic, .base = "sb-ibm1025", .entries = 223},

    // Macintosh pages: Apple's current tables, with the older assignments
    // that the platform keeps.
    {.record = MACINTOSH, .family = F::mac, .base = "sb-mac-roman", .entries = 224,
     .changes = one(0xBD, 0x03A9, 0x2126),
     .telling = {{0xDB, 0x20AC}}},
    {.record = X_MAC_ARABIC, .family = F::mac, .base = "sb-mac-arabic", .entries = 224,
     .changes = changes({right_to_left_repeats({{0xA0, 0xA4}, {0xA6, 0xAB}, {0xAD, 0xAF},
                                                {0xBA, 0xBA}, {0xBC, 0xBE}, {0xDB, 0xDF},
                                                {0xFB, 0xFD}}, 0xF827),
                         one(0xC0, 0x274A, 0x066D)}),
     .telling = {{0xFD, 0xF840}}},
    {.record = X_MAC_GREEK, .family = F::mac, .base = "sb-mac-greek", .entries = 224,
     .changes = changes({one(0x9C, 0x20AC, 0x00AD), one(0xAF, 0x00B7, 0x0387),
                         one(0xFF, 0x00AD, 0xF8A0)})},
    {.record = X_MAC_CYRILLIC, .family = F::mac, .base = "sb-mac-cyrillic", .entries = 224,
     .changes = changes({one(0xA2, 0x0490, 0x00A2), one(0xB6, 0x0491, 0x2202),
                         one(0xFF, 0x20AC, 0x00A4)})},
    {.record = X_MAC_ROMANIAN, .family = F::mac, .base = "sb-mac-romanian", .entries = 224,
     .changes = changes({one(0xAF, 0x0218, 0x015E), one(0xBD, 0x03A9, 0x2126),
                         one(0xBF, 0x0219, 0x015F), one(0xDB, 0x20AC, 0x00A4),
                         one(0xDE, 0x021A, 0x0162), one(0xDF, 0x021B, 0x0163)})},
    // Mac OS Ukrainian is Mac OS Cyrillic, ґ and Ґ included.
    {.record = X_MAC_UKRAINIAN, .family = F::mac, .base = "sb-mac-cyrillic", .entries = 224,
     .changes = one(0xFF, 0x20AC, 0x00A4),
     .telling = {{0xA2, 0x0490}, {0xB6, 0x0491}}},
    {.record = X_MAC_CE, .family = F::mac, .base = "sb-mac-centeuro", .entries = 224},
    {.record = X_MAC_ICELANDIC, .family = F::mac, .base = "sb-mac-icelandic", .entries = 224,
     .changes = changes({one(0xBD, 0x03A9, 0x2126), one(0xDB, 0x20AC, 0x00A4)})},
    {.record = X_MAC_TURKISH, .family = F::mac, .base = "sb-mac-turkish", .entries = 224,
     .changes = one(0xBD, 0x03A9, 0x2126)},
    {.record = X_MAC_CROATIAN, .family = F::mac, .base = "sb-mac-croatian", .entries = 224,
     .changes = changes({one(0xBD, 0x03A9, 0x2126), one(0xDB, 0x20AC, 0x00A4)})},

    // ISO 8859 parts.
    {.record = ISO_8859_1, .family = F::iso8859, .base = "sb-iso-8859-1", .entries = 224},
    {.record = ISO_8859_2, .family = F::iso8859, .base = "sb-iso-8859-2", .entries = 224},
    {.record = ISO_8859_3, .family = F::iso8859, .base = "sb-iso-8859-3", .entries = 224,
     .changes = consecutive({{0xA5, 0xA5}, {0xAE, 0xAE}, {0xBE, 0xBE}, {0xC3, 0xC3}, {0xD0, 0xD0},
                             {0xE3, 0xE3}, {0xF0, 0xF0}}, N, 0xF7F5)},
    {.record = ISO_8859_4, .family = F::iso8859, .base = "sb-iso-8859-4", .entries = 224},
    {.record = ISO_8859_5, .family = F::iso8859, .base = "sb-iso-8859-5", .entries = 224},
    {.record = ISO_8859_6, .family = F::iso8859, .base = "sb-iso-8859-6", .entries = 224,
     .changes = consecutive({{0xA1, 0xA3}, {0xA5, 0xAB}, {0xAE, 0xBA}, {0xBC, 0xBE}, {0xC0, 0xC0},
                             {0xDB, 0xDF}, {0xF3, 0xFF}}, N, 0xF7C8),
     .telling = {{0xFF, 0xF7F4}}},
    {.record = ISO_8859_7, .family = F::iso8859, .base = "sb-iso-8859-7", .entries = 224,
     .changes = changes({one(0xA1, 0x2018, 0x02BD), one(0xA2, 0x2019, 0x02BC),
                         one(0xA4, 0x20AC, 0xF7C2), one(0xA5, 0x20AF, 0xF7C3),
                         one(0xAA, 0x037A, 0xF7C4), one(0xAE, N, 0xF7C5), one(0xD2, N, 0xF7C6),
                         one(0xFF, N, 0xF7C7)})},
    {.record = ISO_8859_8, .family = F::iso8859, .base = "sb-iso-8859-8", .entries = 224,
     .changes = iso_8859_8()},
    {.record = ISO_8859_9, .family = F::iso8859, .base = "sb-iso-8859-9", .entries = 224},
    {.record = ISO_8859_13, .family = F::iso8859, .base = "sb-iso-8859-13", .entries = 224},
    {.record = ISO_8859_15, .family = F::iso8859, .base = "sb-iso-8859-15", .entries = 224},
    {.record = ISO_8859_8_I, .family = F::iso8859, .base = "sb-iso-8859-8", .entries = 224,
     .changes = iso_8859_8()},

    // KOI8 pages.
    {.record = KOI8_R, .family = F::koi8, .base = "sb-koi8-r", .entries = 224},
    {.record = KOI8_U, .family = F::koi8, .base = "sb-koi8-u", .entries = 224,
     .changes = changes({one(0xAE, 0x255D, 0x045E), one(0xBE, 0x256C, 0x040E)})},

    // 7-bit pages.
    {.record = X_IA5, .family = F::seven_bit, .base = "sb-us-ascii", .entries = 96,
     .changes = national({{0x24, 0x00A4}, {0x7E, 0x203E}, {0x7F, 0x2207}})},
    {.record = X_IA5_GERMAN, .family = F::seven_bit, .base = "sb-us-ascii", .entries = 96,
     .changes = national({{0x40, 0x00A7}, {0x5B, 0x00C4}, {0x5C, 0x00D6}, {0x5D, 0x00DC},
                          {0x7B, 0x00E4}, {0x7C, 0x00F6}, {0x7D, 0x00FC}, {0x7E, 0x00DF}})},
    {.record = X_IA5_SWEDISH, .family = F::seven_bit, .base = "sb-us-ascii", .entries = 96,
     .changes = national({{0x24, 0x00A4}, {0x40, 0x00C9}, {0x5B, 0x00C4}, {0x5C, 0x00D6},
                          {0x5D, 0x00C5}, {0x5E, 0x00DC}, {0x60, 0x00E9}, {0x7B, 0x00E4},
                          {0x7C, 0x00F6}, {0x7D, 0x00E5}, {0x7E, 0x00FC}})},
    {.record = X_IA5_NORWEGIAN, .family = F::seven_bit, .base = "sb-us-ascii", .entries = 96,
     .changes = national({{0x23, 0x00A7}, {0x5B, 0x00C6}, {0x5C, 0x00D8}, {0x5D, 0x00C5},
                          {0x7B, 0x00E6}, {0x7C, 0x00F8}, {0x7D, 0x00E5}, {0x7E, 0x007C}})},
    {.record = US_ASCII, .family = F::seven_bit, .base = "sb-us-ascii", .entries = 96,
     .telling = {{0x7F, 0x007F}}},
    };
}
// clang-format on

void check_family(const SingleByteTable& t, const ByteMap& base, const EntryList& entries) {
    const std::string label = label_of(t.record);
    // The switch has no default label, so a compiler that warns about unhandled enumerators can
    // point out a new family that was forgotten here.
    switch (t.family) {
        case Family::oem:
            // DEL is not a C0 control below 0x20, so the filter keeps it and it must appear as
            // itself.
            require_entry(label, entries, 0x7F, 0x007F);
            // Where 0xE6 holds the micro sign, it is the sign, not the Greek letter.
            for (const int micro_page : {IBM437, DOS_720, IBM775, IBM850, IBM857, IBM00858, IBM860,
                                         IBM861, DOS_862, IBM863, IBM865})
                if (t.record == micro_page) require_entry(label, entries, 0xE6, 0x00B5);
            // OEM pages must have 0x80..0x9F filled as well, so they share the loop below. That
            // loop asks only for some character, since these bytes hold letters and symbols as
            // well as C1 controls.
            [[fallthrough]];
        case Family::windows:
            // The C1 fill leaves no byte of 0x80..0x9F open.
            for (unsigned b = 0x80; b <= 0x9F; ++b)
                require(entry_of(entries, static_cast<std::uint8_t>(b)) != NO_CHAR, label,
                        "a byte of 0x80..0x9F without a character");
            break;
        case Family::ebcdic: {
            // These two pages exchange the characters of 0x15 and 0x25, which the shared control
            // list does not allow for: it expects U+0085 at 0x15 and nothing at 0x25. A further
            // page with the same exchange must be named here, or require_ebcdic_controls stops the
            // build.
            const bool newline_swapped = t.record == IBM01047 || t.record == IBM00924;
            if (!newline_swapped) {
                require_ebcdic_controls(label, entries);
            } else {
                // 0x15 now holds U+000A, a C0 control that the filter drops, while U+0085 has
                // moved to 0x25 and stays. The other control bytes of these pages are covered only
                // by the entry count.
                require_entry(label, entries, 0x15, NO_CHAR);
                require_entry(label, entries, 0x25, 0x0085);
            }
            // The unfiltered base has to be asked, because in the entries a dropped question mark
            // looks the same as a byte that never had a character. Together with the next check,
            // this shows that 0x6F is missing because of the filter.
            require(base[0x6F] == 0x3F, label, "0x6F is not the question mark");
            require_entry(label, entries, 0x6F, NO_CHAR);
            // The space is the first byte above the control range checked before.
            require_entry(label, entries, 0x40, 0x0020);
            break;
        }
        case Family::mac:
            // The lower half must be plain ASCII, DEL included. This keeps the Arabic page's
            // changes, which start at 0xA0, apart from the characters that they repeat.
            for (unsigned b = 0x20; b <= 0x7F; ++b)
                require_entry(label, entries, static_cast<std::uint8_t>(b), b);
            break;
        case Family::iso8859:
            // Stricter than the Windows loop: each byte must give the C1 control of its own value,
            // not just any character.
            for (unsigned b = 0x80; b <= 0x9F; ++b)
                require_entry(label, entries, static_cast<std::uint8_t>(b), b);
            break;
        // KOI8 pages have no rule of their own; the entry count and the check of each change still
        // apply to them.
        case Family::koi8:
            break;
        case Family::seven_bit:
            // With the upper half empty and the C0 controls filtered out, the 96 entries of a
            // 7-bit page can only be the bytes 0x20..0x7F.
            for (unsigned b = 0x80; b <= 0xFF; ++b)
                require_entry(label, entries, static_cast<std::uint8_t>(b), NO_CHAR);
            break;
    }
}

}  // namespace

// Takes each row through the same steps: read the base, apply the changes, filter, check, and hand
// the entries over. A failed check stops the build, so no table is returned unless all of them
// pass.
std::vector<TableSpec> single_byte_tables() {
    std::vector<TableSpec> out;
    std::size_t total = 0;
    for (const SingleByteTable& t : single_byte_list()) {
        const std::string label = label_of(t.record);
        // Kept unchanged beside the working copy, because check_family needs to see what the base
        // held before the filter.
        const ByteMap base = read_byte_map(t.base);
        ByteMap map = base;
        // Changes have to come before the filter, since some of them expect a character that the
        // filter would drop. IBM01047 moves U+000A away from 0x25, and in the filtered entries
        // that byte would already look open.
        apply_changes(label, map, t.changes);
        EntryList entries = one_byte_entries(map);
        // The count catches a gained or lost character anywhere on the page, even at bytes that no
        // other check names.
        require_count(label, "entries", t.entries, entries.size());
        check_family(t, base, entries);
        // Confirms that each change survived the filter. A change to a C0 control must end up
        // without an entry, as with 0x15 becoming U+000A; NO_CHAR is above 0x20 and so is compared
        // as it stands. Since each `to` is held against the final entries, two changes of one byte
        // to different characters cannot both pass.
        for (const ByteChange& c : t.changes)
            require_entry(label, entries, c.byte, c.to < 0x20 ? NO_CHAR : c.to);
        // These values tell editions apart where the count cannot: MACINTOSH must have the euro
        // sign at 0xDB, and a base with another character there would still give 224 entries.
        for (const Telling& v : t.telling) require_entry(label, entries, v.byte, v.code_point);
        for (const RangeCount& r : RANGE_COUNTS) {
            // Only the two pages named in RANGE_COUNTS get past this line.
            if (r.record != t.record) continue;
            std::size_t in_range = 0;
            for (const TrieEntry& e : entries)
                in_range += e.code_point >= r.first && e.code_point <= r.last;
            // The telling values fix single letters, such as the first and last of the block; this
            // count makes sure that the ones between them are there too.
            require_count(label, "code points of its letter block", r.count, in_range);
        }
        // The size has to be added before the entries are moved into the table below, after which
        // the vector can no longer be relied on to hold them.
        total += entries.size();
        TableSpec made_table;
        made_table.record = t.record;
        made_table.label = label;
        made_table.entries = std::move(entries);
        made_table.expected_entries = t.entries;
        // Each one-byte sequence adds a single node directly under the root, and the root itself
        // is the extra one: 224 entries need 225 nodes.
        made_table.expected_nodes = t.entries + 1;
        out.push_back(std::move(made_table));
    }
    // Guards against a row dropped from the list, which no check inside the loop could notice.
    require_count("single-byte tables", "tables", 86, out.size());
    // The sum ties this list to the total in the header, where a static_assert adds it to that of
    // the tables given cell by cell. Changing the entry count of one row therefore means changing
    // that constant too.
    require_count("single-byte tables", "entries", SINGLE_BYTE_TOTAL_ENTRIES, total);
    return out;
}

}  // namespace velmorat::gen
