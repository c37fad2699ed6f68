// The ISO 2022 Traditional Chinese repertoire, made from CNS 11643 planes 1
// and 2 as glibc's EUC-TW writes them, with the cells that the x-Chinese_CNS
// code page holds otherwise: some removed, some with other characters, some
// added, and its private-use areas.
#include <map>

#include "generator_check.h"
#include "mapping_file.h"
#include "stateful_family.h"

namespace velmorat::gen {
namespace {

const std::string LABEL = label_of(ISO_2022_TRADITIONAL_CHINESE);
constexpr std::uint8_t ESC = 0x1B, SO = 0x0E;

using Cells = std::map<std::uint16_t, std::uint32_t>;  // rrcc -> code point

// Walks a 94 by 94 plane in order: cc runs from 0x21 to 0x7E, so 0x7E is followed by 0x21 in the
// next row. For 0x417E, 0x4100 + 0x0121 gives 0x4221. The input must already be a valid cell.
std::uint16_t next_cell(std::uint16_t cell) {
    return (cell & 0xFF) == 0x7E ? static_cast<std::uint16_t>((cell & 0xFF00) + 0x0121)
                                 : static_cast<std::uint16_t>(cell + 1);
}

// A run of cells in next_cell order that take consecutive code points.
struct CellRun {
    std::uint16_t start;
    std::uint32_t first_code_point;
    std::size_t count;
};

// clang-format off
constexpr std::uint16_t REMOVED_SINGLE_CELLS[] = {0x2225, 0x2261};
constexpr std::uint16_t REMOVED_FIRST = 0x4221, REMOVED_LAST = 0x4241;

// Each of these cells must already be in the base, so a pair replaces a character and leaves the
// number of entries as it was.
constexpr std::pair<std::uint16_t, std::uint32_t> OTHER_CHARACTERS[] = {
    {0x2125, 0x2024}, {0x2126, 0x2022}, {0x2130, 0x2027}, {0x2131, 0xFE52}, {0x2137, 0x2013},
    {0x2139, 0x2014}, {0x2242, 0xFE65}, {0x2243, 0xFE66}, {0x2253, 0x2295}, {0x2254, 0x2299},
    {0x225D, 0x2225}, {0x225E, 0x2223}, {0x2278, 0x309C}, {0x256D, 0x02DF}, {0x7641, 0x5F5D},
};

// Each of these cells must still be empty when it is added. Hiragana takes 0x235E..0x237E for
// U+3041..U+3061 and goes on at 0x2571 with U+3062. The Cyrillic runs break because U+0401 and
// U+0451 lie outside the main alphabet but belong after U+0415 and U+0435.
constexpr CellRun ADDED_CELLS[] = {
    // symbols
    {0x213A, 0xFE33, 1}, {0x213B, 0xFF3F, 1}, {0x213C, 0xFE34, 1}, {0x213D, 0xFE4F, 1},
    {0x2224, 0xFFE3, 1}, {0x234F, 0x00A8, 1}, {0x2350, 0x02C4, 1}, {0x2351, 0x30FD, 2},
    {0x2353, 0x309D, 2}, {0x2356, 0x3004, 4}, {0x235A, 0x30FC, 1}, {0x235B, 0xFF3B, 1},
    {0x235C, 0xFF3D, 1}, {0x235D, 0x273D, 1}, {0x4262, 0xFFE2, 1}, {0x4263, 0xFFE4, 1},
    {0x4266, 0x3231, 1}, {0x4267, 0x2116, 1}, {0x4268, 0x2121, 1}, {0x7E6A, 0x21E7, 1},
    {0x7E6B, 0x21B8, 2}, {0x7E6F, 0x415A, 1}, {0x7E70, 0xFF78, 1}, {0x7E71, 0x5202, 1},
    {0x7E73, 0x5188, 1},
    // hiragana
    {0x235E, 0x3041, 33}, {0x2571, 0x3062, 14}, {0x263F, 0x3070, 36},
    // katakana
    {0x2663, 0x30A1, 28}, {0x7D4C, 0x30BD, 51}, {0x7E21, 0x30F0, 7},
    // Cyrillic
    {0x7E28, 0x0410, 6}, {0x7E2E, 0x0401, 1}, {0x7E2F, 0x0416, 32}, {0x7E4F, 0x0451, 1},
    {0x7E50, 0x0436, 26},
    // radicals
    {0x2723, 0x4E36, 1}, {0x2724, 0x4E3F, 1}, {0x2726, 0x4E85, 1}, {0x272D, 0x5182, 1},
    {0x272E, 0x5196, 1}, {0x2737, 0x5338, 1}, {0x273A, 0x5369, 1}, {0x273C, 0x53B6, 1},
    {0x2742, 0x5902, 1}, {0x2747, 0x5B80, 1}, {0x274E, 0x5DDB, 1}, {0x2753, 0x5E7A, 1},
    {0x2754, 0x5E7F, 1}, {0x2755, 0x5EF4, 1}, {0x2759, 0x5F50, 1}, {0x275A, 0x5F61, 1},
    {0x2761, 0x6534, 1}, {0x2766, 0x65E0, 1}, {0x2829, 0x7592, 1}, {0x282A, 0x7676, 1},
    {0x2863, 0x8FB5, 1}, {0x286C, 0x96B6, 1},
};
// clang-format on
constexpr std::size_t ADDED_CELL_COUNT = 288;

// Private use runs in this order; plane 1 row 0x42 starts at cell 0x42, after
// the removed cells.
struct PrivateUseRun {
    bool plane2;
    // Both ends are inclusive.
    std::uint16_t first, last;
};
constexpr PrivateUseRun PRIVATE_USE[] = {{true, 0x7321, 0x7E7E},
                                         {false, 0x2A21, 0x417E},
                                         {false, 0x4242, 0x427E},
                                         {false, 0x4321, 0x437E}};
// The runs cover 1128 + 2256 + 61 + 94 = 3539 cells, so the last code point is 0xE000 + 3538 =
// 0xEDD2. The seven cells 0x4262..0x4268 use up code points without becoming private-use entries,
// which leaves 3532.
constexpr std::uint32_t PRIVATE_USE_FIRST = 0xE000, PRIVATE_USE_LAST = 0xEDD2;
constexpr std::size_t PRIVATE_USE_ENTRIES = 3532;

// 130 is the 128 bytes 0x20..0x9F plus 0xA0 and 0xFF. Plane 2 gains 12 private-use rows of 94
// cells, so 8778 implies 7650 cells in the base.
constexpr std::size_t SINGLE_BYTES = 130, PLANE1 = 8524, PLANE2 = 8778;

void read_base(Cells& plane1, Cells& plane2) {
    for (const MappingLine& line : read_mapping("euc-tw-planes-1-2")) {
        const auto& b = line.bytes;
        if (b.size() == 2) {
            // Clearing the high bits turns the EUC bytes A4 A1 into cell 0x2421. A cell given
            // twice keeps the later code point.
            plane1[static_cast<std::uint16_t>(((b[0] & 0x7F) << 8) | (b[1] & 0x7F))] =
                line.code_point;
        } else {
            // One-byte and three-byte lines stop here too, so the mapping must not list ASCII.
            require(b.size() == 4 && b[0] == 0x8E && b[1] == 0xA2, LABEL,
                    "an EUC-TW line of neither plane 1 nor plane 2");
            plane2[static_cast<std::uint16_t>(((b[2] & 0x7F) << 8) | (b[3] & 0x7F))] =
                line.code_point;
        }
    }
}

// Each sequence spells out its designation and SO before the cell, so it does not depend on an
// earlier shift state. Plane 1 cell 0x2125 becomes 1B 24 29 47 0E 21 25.
TrieEntry shifted_entry(bool plane2, std::uint16_t cell, std::uint32_t code_point) {
    const std::uint8_t rr = static_cast<std::uint8_t>(cell >> 8);
    const std::uint8_t cc = static_cast<std::uint8_t>(cell);
    return plane2 ? make_entry({ESC, 0x24, 0x2A, 0x48, SO, rr, cc}, code_point)
                  : make_entry({ESC, 0x24, 0x29, 0x47, SO, rr, cc}, code_point);
}

}  // namespace

EntryList iso2022_tw_entries() {
    Cells plane1, plane2;
    read_base(plane1, plane2);

    for (std::uint16_t cell : REMOVED_SINGLE_CELLS) plane1.erase(cell);
    // erase ignores a cell that is not there; the plane 1 total below covers the removals.
    for (std::uint16_t cell = REMOVED_FIRST; cell <= REMOVED_LAST; cell = next_cell(cell))
        plane1.erase(cell);
    for (const auto& [cell, cp] : OTHER_CHARACTERS) {
        // The check comes first because operator[] would silently insert a missing cell.
        require(plane1.count(cell) == 1, LABEL,
                "a cell given another character is not in the base");
        plane1[cell] = cp;
    }
    std::size_t added = 0;
    for (const CellRun& run : ADDED_CELLS) {
        std::uint16_t cell = run.start;
        for (std::size_t i = 0; i < run.count; ++i, cell = next_cell(cell), ++added) {
            // This also catches two added runs that overlap.
            require(plane1.count(cell) == 0, LABEL, "an added cell is already in the base");
            plane1[cell] = run.first_code_point + static_cast<std::uint32_t>(i);
        }
    }
    require_count(LABEL, "added cells", ADDED_CELL_COUNT, added);

    // Private use counts the cells it passes over; the symbols added at 0x4262
    // to 0x4268 and the two empty cells among them take up code points too.
    std::uint32_t cp = PRIVATE_USE_FIRST;
    std::size_t private_use = 0;
    for (const PrivateUseRun& run : PRIVATE_USE) {
        Cells& plane = run.plane2 ? plane2 : plane1;
        // The end is tested after the cell has been handled, so run.last is included.
        for (std::uint16_t cell = run.first;; cell = next_cell(cell), ++cp) {
            if (plane.count(cell) == 0) {
                // Cell 0x4261 takes 0xED57 and 0x4269 takes 0xED5F; the code points between them
                // are passed over.
                if (!(cell >= 0x4262 && cell <= 0x4268)) {
                    plane[cell] = cp;
                    ++private_use;
                }
            } else {
                require(cell >= 0x4262 && cell <= 0x4268, LABEL,
                        "a private-use cell is already taken");
            }
            if (cell == run.last) {
                // The break skips the loop's own increment. Without this one the next run would
                // reuse a code point: plane 2 ends at 0xE467 and plane 1 starts at 0xE468.
                ++cp;
                break;
            }
        }
    }
    // cp now stands one past the last code point counted.
    require_count(LABEL, "last private-use code point", PRIVATE_USE_LAST, cp - 1);
    require_count(LABEL, "private-use entries", PRIVATE_USE_ENTRIES, private_use);
    require_count(LABEL, "plane 1 entries", PLANE1, plane1.size());
    require_count(LABEL, "plane 2 entries", PLANE2, plane2.size());

    EntryList entries;
    for (std::uint32_t b = 0x20; b <= 0x9F; ++b)
        entries.push_back(make_entry({static_cast<std::uint8_t>(b)}, b));
    entries.push_back(make_entry({0xA0}, 0xF8F0));
    entries.push_back(make_entry({0xFF}, 0xF8F1));
    require_count(LABEL, "single bytes", SINGLE_BYTES, entries.size());
    // std::map iterates in ascending cell order, so each plane's entries come out sorted.
    for (const auto& [cell, code_point] : plane1)
        entries.push_back(shifted_entry(false, cell, code_point));
    for (const auto& [cell, code_point] : plane2)
        entries.push_back(shifted_entry(true, cell, code_point));
    return entries;
}

}  // namespace velmorat::gen
