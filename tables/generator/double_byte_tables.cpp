// The Chinese, Japanese and Korean multi-byte code pages: each list starts
// from its code page's mapping and departs from it exactly where the code
// page's own decoder does (single bytes, user-defined rows, codes whose
// character has another code that conversion from Unicode prefers).
#include <algorithm>
#include <string>
#include <string_view>

#include "double_byte_list.h"
#include "families.h"
#include "generator_check.h"

namespace velmorat::gen {
namespace {

// The sum of the .nodes figures of the fourteen tables built below, where gb2312_euc and euc_kr
// count twice. A change to one table's figure has to be carried into this total as well.
constexpr std::size_t DOUBLE_BYTE_NODES = 240978;

// 63 + 125 = 188 trail bytes. 0x7F is left out, so a position count steps from 0x7E straight to
// 0x80; every user-defined range below depends on that.
const TrailSet SHIFT_JIS_TRAILS{{0x40, 0x7E}, {0x80, 0xFC}};
const TrailSet GBK_TRAILS{{0x40, 0x7E}, {0x80, 0xFE}};
// 26 + 26 + 126 = 178 trail bytes, with gaps after 0x5A and 0x7A that the position order skips.
const TrailSet UHC_TRAILS{{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}};
// 78 + 110 = 188 trail bytes. Used for the symbol, ideograph and user-defined rows; the Hangul
// codes are computed from bit fields instead.
const TrailSet JOHAB_SYMBOL_TRAILS{{0x31, 0x7E}, {0x91, 0xFE}};
// This set and the next hold 94 bytes each and do not overlap, so one lead byte can serve two
// character sets, as euc_jp does with leads 0xA1 and up.
const TrailSet EUC_TRAILS{{0xA1, 0xFE}};
const TrailSet SEVEN_BIT_TRAILS{{0x21, 0x7E}};

// Maps each byte to the code point of the same value. The default gives 96 entries, 0x20..0x7F;
// codes below 0x20 get none. Some pages pass a higher last to take in bytes such as 0x80 as well,
// which is possible only while those bytes are not lead bytes.
void add_ascii(CodeList& list, Code last = 0x7F) { list.set_range(0x20, last, 0x20); }

void copy_rows(CodeList& list, const CodePage& page, std::uint8_t lead_first,
               std::uint8_t lead_last, const TrailSet& trails) {
    list.copy_from(page, rows(lead_first, lead_last, trails));
}

// A user-defined area: the code page gives its codes nothing, the table gives
// them consecutive private-use code points.
void add_user_defined(CodeList& list, std::string_view table, const std::vector<Code>& codes,
                      std::uint32_t first_code_point, std::size_t expected) {
    // The size is checked before anything is set, because one code too many or too few in the area
    // would shift every later code point without any other sign.
    require_count(table, "user-defined codes from U+" + std::to_string(first_code_point), expected,
                  codes.size());
    list.set_consecutive(codes, first_code_point);
}

// Codes whose character another code of the table also decodes to; only the
// code that conversion from Unicode produces stays. Checks that the character
// does stay reachable.
void leave_out_duplicates(CodeList& list, std::string_view table, const std::vector<Code>& codes) {
    std::vector<std::uint32_t> dropped;
    for (Code code : codes) {
        // A listed code without an entry is passed over, so callers may give whole rows that have
        // gaps.
        if (!list.has(code)) continue;
        dropped.push_back(static_cast<std::uint32_t>(list.at(code)));
        list.erase(code);
    }
    // The scan runs after all listed codes are erased. Two listed codes therefore cannot vouch for
    // each other: the character must still be held by a code outside the list.
    std::vector<bool> reached(0x10000, false);
    for (const auto& [code, cp] : list.all())
        if (cp < 0x10000) reached[cp] = true;
    for (std::uint32_t cp : dropped)
        require(reached[cp], table, "a duplicate left out whose character has no other code");
}

// Plain numeric steps with last included and no trail set applied, so keep both ends within one
// unbroken run of trail bytes. Where a gap may fall in between, codes_between is the one to use.
std::vector<Code> range(Code first, Code last) {
    std::vector<Code> codes;
    for (Code c = first; c <= last; ++c) codes.push_back(c);
    return codes;
}

// ---- Japanese -----------------------------------------------------------------

CodeList shift_jis_list(const CodePage& page) {
    const std::string t = label_of(SHIFT_JIS);
    CodeList list;
    add_ascii(list);
    // With the 96 ASCII bytes, the single bytes set here come to 96 + 1 + 1 + 63 + 3 = 164. None
    // of them may be a lead byte of the rows copied below.
    list.set(0x80, 0x0080);
    list.set(0xA0, 0xF8F0);
    list.set_range(0xA1, 0xDF, 0xFF61);  // half-width katakana
    list.set_range(0xFD, 0xFF, 0xF8F1);
    // Leads 0x85, 0x86, 0xEB and 0xEC are skipped and get no entries here. 0xF0..0xF9 are filled
    // separately as the user-defined rows.
    copy_rows(list, page, 0x81, 0x84, SHIFT_JIS_TRAILS);
    copy_rows(list, page, 0x87, 0x9F, SHIFT_JIS_TRAILS);
    copy_rows(list, page, 0xE0, 0xEA, SHIFT_JIS_TRAILS);
    copy_rows(list, page, 0xED, 0xEE, SHIFT_JIS_TRAILS);
    copy_rows(list, page, 0xFA, 0xFC, SHIFT_JIS_TRAILS);
    // Ten leads of 188 trails each: 0xF040 gets U+E000 and 0xF9FC gets U+E000 + 1879 = U+E757.
    add_user_defined(list, t, rows(0xF0, 0xF9, SHIFT_JIS_TRAILS), 0xE000, 1880);
    // NEC row 13 repeats some math symbols of row 2; rows ED and EE are the
    // NEC-selected copy of the IBM extensions in FA..FC; FA4A..FA5B repeat
    // row 13 and row 2.
    leave_out_duplicates(
        list, t,
        concat({range(0x8790, 0x8792), range(0x8795, 0x8797), range(0x879A, 0x879C),
                rows(0xED, 0xEE, SHIFT_JIS_TRAILS), range(0xFA4A, 0xFA54), range(0xFA58, 0xFA5B)}));
    return list;
}

TableSpec shift_jis(const CodeList& list) {
    // With codes of at most two bytes, nodes = 1 root + entries + lead bytes. Here the leads
    // number 4 + 25 + 11 + 10 + 3 = 53, as 0xED and 0xEE lost all their codes, and 1 + 9370 + 53 =
    // 9424.
    return finish_multi_byte(
        {.record = SHIFT_JIS, .one_byte = 164, .two_byte = 9206, .entries = 9370, .nodes = 9424},
        list, {{0x8140, 0x3000}, {0x815C, 0x2015},  {0x815F, 0xFF3C},  {0x8160, 0xFF5E},
               {0x8161, 0x2225}, {0x817C, 0xFF0D},  {0x8191, 0xFFE0},  {0x8192, 0xFFE1},
               {0x81CA, 0xFFE2}, {0x8740, 0x2460},  {0xFA40, 0x2170},  {0xFA5C, 0x7E8A},
               {0xFC4B, 0x9ED1}, {0x82A0, 0x3042},  {0x5C, 0x005C},    {0xF040, 0xE000},
               {0xF9FC, 0xE757}, {0xED40, NO_CHAR}, {0x8790, NO_CHAR}, {0xFA4A, NO_CHAR}});
}

// The Macintosh Japanese page: the Shift JIS list with its own single bytes
// and its own arrangement of rows 85..87 and the start of row 88.
TableSpec mac_japanese(CodeList list) {
    // The list came in by value, so these edits leave the caller's Shift JIS list as it was. The
    // single bytes 0xA0 and 0xFD are overwritten, not added.
    list.set(0xA0, 0x00A0);
    list.set(0xFD, 0x00A9);
    list.set(0xFE, 0x2122);
    list.erase(0xFF);
    // The old rows must go before the new ones are set, or Shift JIS entries at codes the new
    // arrangement leaves empty would survive.
    list.erase_range(0x8540, 0x87FF);
    list.erase_range(0x8840, 0x889E);
    list.erase_range(0xFA40, 0xFA49);  // small roman numerals, now at 85B3..85BC
    list.set_range(0x8540, 0x8553, 0x2460);
    list.set_range(0x859F, 0x85A8, 0x2160);
    list.set_range(0x85B3, 0x85BC, 0x2170);
    const CheckValue rows_85_to_88[] = {
        {0x8640, 0x339C}, {0x8642, 0x339D}, {0x8646, 0x33A1}, {0x8648, 0x339E}, {0x864A, 0x338E},
        {0x864C, 0x338F}, {0x864D, 0x33C4}, {0x869B, 0x2116}, {0x869C, 0x33CD}, {0x869D, 0x2121},
        {0x874B, 0x3239}, {0x874D, 0x3231}, {0x8750, 0x3232}, {0x8780, 0x301D}, {0x8781, 0x301F},
        {0x879F, 0x3349}, {0x87A0, 0x3322}, {0x87A1, 0x334D}, {0x87A2, 0x3314}, {0x87A7, 0x3303},
        {0x87A8, 0x3336}, {0x87A9, 0x3318}, {0x87AB, 0x3327}, {0x87AC, 0x3351}, {0x87AD, 0x334A},
        {0x87AF, 0x3357}, {0x87B0, 0x330D}, {0x87B2, 0x3323}, {0x87B3, 0x3326}, {0x87B4, 0x333B},
        {0x87B5, 0x332B}, {0x87E5, 0x337E}, {0x87E6, 0x337D}, {0x87E7, 0x337C}, {0x87E8, 0x337B},
        {0x8840, 0x222E}, {0x8841, 0x221F}, {0x8842, 0x22BF}};
    // Scattered codes with no common step between code and character, so they are listed one by
    // one. The runs with a fixed step use set_range.
    for (const CheckValue& c : rows_85_to_88)
        list.set(c.code, static_cast<std::uint32_t>(c.code_point));
    list.set_range(0x8793, 0x8797, 0x32A4);
    // 20 + 10 + 10 from the three runs above, 38 from the list and 5 from 0x8793..0x8797 make 83.
    // A code set twice, or an entry left over from Shift JIS, would change the count.
    require_count(label_of(X_MAC_JAPANESE), "entries in rows 85..87 and 8840..889E", 83,
                  count_in(list, concat({rows(0x85, 0x87, SHIFT_JIS_TRAILS),
                                         codes_between(0x8840, 0x889E, SHIFT_JIS_TRAILS)})));
    // One single byte fewer than Shift JIS, since 0xFF is gone. Rows 0x85 and 0x86 now hold codes,
    // which raises the lead bytes from 53 to 55: 1 + 9368 + 55 = 9424.
    return finish_multi_byte({.record = X_MAC_JAPANESE,
                              .one_byte = 163,
                              .two_byte = 9205,
                              .entries = 9368,
                              .nodes = 9424},
                             list,
                             {{0xA0, 0x00A0},
                              {0xFD, 0x00A9},
                              {0xFF, NO_CHAR},
                              {0x8540, 0x2460},
                              {0x85BC, 0x2179},
                              {0x8740, NO_CHAR},
                              {0xFA40, NO_CHAR},
                              {0xFA5C, 0x7E8A},
                              {0x8140, 0x3000},
                              {0xF040, 0xE000}});
}

TableSpec euc_jp(const CodePage& page) {
    const std::string t = label_of(EUC_JP);
    CodeList list;
    add_ascii(list);
    // These are two-byte codes, 63 in all, so 0x8E is a lead byte and must not have a one-byte
    // entry of its own.
    list.set_range(0x8EA1, 0x8EDF, 0xFF61);  // half-width katakana
    // JIS X 0208 rows 1..84 (row 13 is NEC's, set below).
    std::vector<Code> jis0208 = rows(0xA1, 0xF4, EUC_TRAILS);
    // Row 0xAD is removed before the copy so that the count below covers only the characters taken
    // from the page. The row is then filled from the fixed values alone.
    jis0208.erase(
        std::remove_if(jis0208.begin(), jis0208.end(), [](Code c) { return c >> 8 == 0xAD; }),
        jis0208.end());
    list.copy_from(page, jis0208);
    require_count(t, "JIS X 0208 characters", 6879, count_in(list, jis0208));

    const CheckValue nec_row_13[] = {
        {0xADC0, 0x3349}, {0xADC1, 0x3314}, {0xADC2, 0x3322}, {0xADC3, 0x334D}, {0xADC4, 0x3318},
        {0xADC5, 0x3327}, {0xADC6, 0x3303}, {0xADC7, 0x3336}, {0xADC8, 0x3351}, {0xADC9, 0x3357},
        {0xADCA, 0x330D}, {0xADCB, 0x3326}, {0xADCC, 0x3323}, {0xADCD, 0x332B}, {0xADCE, 0x334A},
        {0xADCF, 0x333B}, {0xADD3, 0x338E}, {0xADD4, 0x338F}, {0xADD5, 0x33C4}, {0xADD6, 0x33A1},
        {0xADDF, 0x337B}, {0xADE0, 0x301E}, {0xADE1, 0x301F}, {0xADE2, 0x2116}, {0xADE3, 0x33CD},
        {0xADE4, 0x2121}, {0xADEA, 0x3231}, {0xADEB, 0x3232}, {0xADEC, 0x3239}, {0xADED, 0x337E},
        {0xADEE, 0x337D}, {0xADEF, 0x337C}, {0xADF3, 0x222E}, {0xADF4, 0x2211}, {0xADF8, 0x221F},
        {0xADF9, 0x22BF}};
    // The four runs give 20 + 10 + 3 + 5 = 38 codes and the list above 36 more, together the 74
    // that are checked.
    list.set_range(0xADA1, 0xADB4, 0x2460);
    list.set_range(0xADB5, 0xADBE, 0x2160);
    list.set_range(0xADD0, 0xADD2, 0x339C);
    list.set_range(0xADE5, 0xADE9, 0x32A4);
    for (const CheckValue& c : nec_row_13)
        list.set(c.code, static_cast<std::uint32_t>(c.code_point));
    require_count(t, "NEC row 13", 74, count_in(list, rows(0xAD, 0xAD, EUC_TRAILS)));

    // JIS X 0212 row r, cell c as the two bytes 0x80 + r, c. Its 7E and No
    // sign repeat the characters of 0x7E and ADE2.
    const std::vector<Code> jis0212 = rows(0xA1, 0xF2, SEVEN_BIT_TRAILS);
    // The lead bytes are shared with the codes copied before, but the trails are 0x21..0x7E
    // instead of 0xA1..0xFE, so no earlier entry is overwritten.
    list.copy_from(page, jis0212);
    // Both are erased before the count, so 6065 is the number without them. Left in, each would
    // give a code point a second code, which finish_multi_byte rejects.
    list.erase(0xA237);
    list.erase(0xA271);
    require_count(t, "JIS X 0212 characters", 6065, count_in(list, jis0212));

    const CheckValue ibm_extensions[] = {
        {0xF335, 0xFF07}, {0xF336, 0xFF02}, {0xF33A, 0x70BB}, {0xF33B, 0x4EFC}, {0xF33C, 0x50F4},
        {0xF33D, 0x51EC}, {0xF33E, 0x5307}, {0xF33F, 0x5324}, {0xF340, 0xFA0E}, {0xF341, 0x548A},
        {0xF342, 0x5759}, {0xF343, 0xFA0F}, {0xF344, 0xFA10}, {0xF345, 0x589E}, {0xF346, 0x5BEC},
        {0xF347, 0x5CF5}, {0xF348, 0x5D53}, {0xF349, 0xFA11}, {0xF34A, 0x5FB7}, {0xF34B, 0x6085},
        {0xF34C, 0x6120}, {0xF34D, 0x654E}, {0xF34F, 0x6665}, {0xF350, 0xFA12}, {0xF351, 0xF929},
        {0xF352, 0x6801}, {0xF353, 0xFA13}, {0xF354, 0xFA14}, {0xF355, 0x6A6B}, {0xF356, 0x6AE2},
        {0xF357, 0x6DF8}, {0xF358, 0x6DF2}, {0xF359, 0x7028}, {0xF35A, 0xFA15}, {0xF35B, 0xFA16},
        {0xF35C, 0x7501}, {0xF35D, 0x7682}, {0xF35E, 0x769E}, {0xF35F, 0xFA17}, {0xF360, 0x7930},
        {0xF365, 0x7AE7}, {0xF366, 0xFA1C}, {0xF367, 0xFA1D}, {0xF368, 0x7DA0}, {0xF369, 0x7DD6},
        {0xF36A, 0xFA1E}, {0xF36B, 0x8362}, {0xF36C, 0xFA1F}, {0xF36D, 0x85B0}, {0xF36E, 0xFA20},
        {0xF36F, 0xFA21}, {0xF370, 0x8807}, {0xF371, 0xFA22}, {0xF372, 0x8B7F}, {0xF373, 0x8CF4},
        {0xF374, 0x8D76}, {0xF378, 0x90DE}, {0xF379, 0xFA26}, {0xF37A, 0x9115}, {0xF37B, 0xFA27},
        {0xF37C, 0xFA28}, {0xF37D, 0x9592}, {0xF37E, 0xF9DC}, {0xF421, 0xFA29}, {0xF422, 0x973B},
        {0xF424, 0x9751}, {0xF428, 0x999E}, {0xF429, 0x9AD9}, {0xF42A, 0x9B72}, {0xF42B, 0xFA2D},
        {0xF42C, 0x9ED1}, {0xF463, 0x974D}};
    // The four runs hold 10 + 4 + 3 + 3 = 20 codes and the list above 72, giving 92. The copy from
    // the page stopped at lead 0xF2 for these trails, so leads 0xF3 and 0xF4 get their low-trail
    // codes from here alone.
    list.set_range(0xF321, 0xF32A, 0x2170);
    list.set_range(0xF361, 0xF364, 0xFA18);
    list.set_range(0xF375, 0xF377, 0xFA23);
    list.set_range(0xF425, 0xF427, 0xFA2A);
    for (const CheckValue& c : ibm_extensions)
        list.set(c.code, static_cast<std::uint32_t>(c.code_point));
    require_count(t, "IBM extensions", 92, count_in(list, rows(0xF3, 0xF4, SEVEN_BIT_TRAILS)));

    // Two blocks share the leads 0xF5..0xFE, 10 * 94 = 940 codes each. The high trails come first
    // and end at U+E3AB, so the low trails continue at U+E3AC and end at U+E757.
    add_user_defined(list, t, rows(0xF5, 0xFE, EUC_TRAILS), 0xE000, 940);
    add_user_defined(list, t, rows(0xF5, 0xFE, SEVEN_BIT_TRAILS), 0xE3AC, 940);
    // The two-byte figure is the sum of the parts above: 63 + 6879 + 74 + 6065 + 92 + 940 + 940 =
    // 15053.
    return finish_multi_byte(
        {.record = EUC_JP, .one_byte = 96, .two_byte = 15053, .entries = 15149, .nodes = 15242},
        list, {{0xA1BD, 0x2015},  {0xA1C1, 0x301C},  {0xA1C2, 0x2016}, {0xA1DD, 0x2212},
               {0xA1EF, 0xFFE5},  {0xA1F1, 0x00A2},  {0xA1F2, 0x00A3}, {0xA2CC, 0x00AC},
               {0xA22F, 0x02D8},  {0xA243, 0x00A6},  {0xB021, 0x4E02}, {0xA237, NO_CHAR},
               {0xA271, NO_CHAR}, {0xA2AF, NO_CHAR}, {0x8E, NO_CHAR},  {0x8F, NO_CHAR},
               {0xF5A1, 0xE000},  {0xFEFE, 0xE3AB},  {0xF521, 0xE3AC}, {0xFE7E, 0xE757}});
}

// ---- Simplified Chinese ---------------------------------------------------------

TableSpec gbk(const CodePage& page) {
    const std::string t = label_of(GB2312);
    CodeList list;
    add_ascii(list);
    list.set(0x80, 0x20AC);
    list.set(0xFF, 0xF8F5);
    // All 126 leads with 190 trails, 23940 codes. Each of them has an entry by the end: 21791 from
    // the page, 564 + 658 + 672 from the areas and 255 from the rest.
    const std::vector<Code> all = rows(0x81, 0xFE, GBK_TRAILS);
    list.copy_from(page, all);
    require_count(t, "GBK characters", 21791, count_in(list, all));
    // The codes that hold no GBK character take private-use code points in
    // this order of areas, then the scattered rest in code order.
    const std::vector<Code> areas[] = {
        codes_between(0xAAA1, 0xAFFE, EUC_TRAILS),
        codes_between(0xF8A1, 0xFEFE, EUC_TRAILS),
        codes_between(0xA140, 0xA7A0, TrailSet{{0x40, 0x7E}, {0x80, 0xA0}}),
    };
    // 6 leads of 94, 7 leads of 94, and 7 leads of 63 + 33 = 96 trails. The order matters because
    // each area starts where the one before it ended: U+E000, U+E234, U+E4C6.
    const std::size_t area_sizes[] = {564, 658, 672};
    std::uint32_t next = 0xE000;
    for (std::size_t i = 0; i < 3; ++i) {
        // An area has to be empty before it is filled, since add_user_defined would otherwise
        // replace characters that came from the page.
        require_count(t, "characters in a user-defined area", 0, count_in(list, areas[i]));
        add_user_defined(list, t, areas[i], next, area_sizes[i]);
        next += static_cast<std::uint32_t>(area_sizes[i]);
    }
    // Collected after the three areas are filled, so that their codes no longer count as free.
    // Walking all in order keeps the result in ascending code order, which decides the private-use
    // numbers.
    std::vector<Code> rest;
    for (Code c : all)
        if (!list.has(c)) rest.push_back(c);
    const std::pair<Code, Code> rest_ranges[] = {
        {0xA2AB, 0xA2B0}, {0xA2E3, 0xA2E4}, {0xA2EF, 0xA2F0}, {0xA2FD, 0xA2FE}, {0xA4F4, 0xA4FE},
        {0xA5F7, 0xA5FE}, {0xA6B9, 0xA6C0}, {0xA6D9, 0xA6DF}, {0xA6EC, 0xA6ED}, {0xA6F3, 0xA6F3},
        {0xA6F6, 0xA6FE}, {0xA7C2, 0xA7D0}, {0xA7F2, 0xA7FE}, {0xA896, 0xA8A0}, {0xA8BC, 0xA8BC},
        {0xA8BF, 0xA8BF}, {0xA8C1, 0xA8C4}, {0xA8EA, 0xA8FE}, {0xA958, 0xA958}, {0xA95B, 0xA95B},
        {0xA95D, 0xA95F}, {0xA989, 0xA995}, {0xA997, 0xA9A3}, {0xA9F0, 0xA9FE}, {0xD7FA, 0xD7FE},
        {0xFE50, 0xFE7E}, {0xFE80, 0xFEA0}};
    std::vector<Code> expected_rest;
    for (const auto& [first, last] : rest_ranges) {
        const std::vector<Code> r = range(first, last);
        expected_rest.insert(expected_rest.end(), r.begin(), r.end());
    }
    // The count of 255 alone would miss a page in which one code gained a character and another
    // lost one. The comparison pins down exactly which codes are free, and with it the code point
    // of each.
    require(rest == expected_rest, t, "the scattered codes without a GBK character differ");
    // next is now U+E766. The first range takes six code points, so 0xA2E3 gets U+E76C, and the
    // last code, 0xFEA0, gets U+E764 + 256 = U+E864.
    add_user_defined(list, t, rest, next, 255);
    return finish_multi_byte(
        {.record = GB2312, .one_byte = 98, .two_byte = 23940, .entries = 24038, .nodes = 24165},
        list,
        {{0x80, 0x20AC},
         {0x8140, 0x4E02},
         {0xA1A4, 0x00B7},
         {0xA1AA, 0x2014},
         {0xA1A1, 0x3000},
         {0xAAA1, 0xE000},
         {0xF8A1, 0xE234},
         {0xA140, 0xE4C6},
         {0xA2AB, 0xE766},
         {0xA2E3, 0xE76C},
         {0xA8BF, 0xE7C8},
         {0xA989, 0xE7E7},
         {0xD7FA, 0xE810},
         {0xFE50, 0xE815},
         {0xFE51, 0xE816},
         {0xFEA0, 0xE864},
         {0x8130, NO_CHAR}});
}

TableSpec gb2312_euc(int record, const CodePage& page) {
    CodeList list;
    // Two code pages share this recipe and its figures; they differ in the record number and in
    // the page that supplies the characters.
    add_ascii(list, 0x80);
    // 0x81..0xA0 take U+F8D8..U+F8F7 and 0xF8..0xFF carry on with U+F8F8..U+F8FF. With the 97
    // bytes 0x20..0x80 that makes 137 single bytes.
    list.set_range(0x81, 0xA0, 0xF8D8);
    list.set_range(0xF8, 0xFF, 0xF8F8);
    // Leads 0xAA..0xAF are left out and get no one-byte entry either, so those bytes decode to
    // nothing. The 9 + 72 = 81 leads give 1 + 7581 + 81 = 7663 nodes.
    copy_rows(list, page, 0xA1, 0xA9, EUC_TRAILS);
    copy_rows(list, page, 0xB0, 0xF7, EUC_TRAILS);
    list.erase(0xA1AC);
    return finish_multi_byte(
        {.record = record, .one_byte = 137, .two_byte = 7444, .entries = 7581, .nodes = 7663}, list,
        {{0xA1A4, 0x30FB},
         {0xA1AA, 0x2015},
         {0xA1AD, 0x2026},
         {0xB0A1, 0x554A},
         {0xF7FE, 0x9F44},
         {0xA1AC, NO_CHAR},
         {0x80, 0x0080},
         {0xAA, NO_CHAR}});
}

TableSpec gb18030(const CodePage& page) {
    const std::string t = label_of(GB18030);
    CodeList list;
    add_ascii(list);
    const std::vector<Code> two_byte = rows(0x81, 0xFE, GBK_TRAILS);
    list.copy_from(page, two_byte);
    // 23940 is 126 * 190, so every two-byte code must have a character, private use included. A
    // gap would leave its character to the four-byte loop below and shift all later codes there.
    require_count(t, "two-byte characters", 23940, count_in(list, two_byte));
    std::size_t private_use = 0;
    std::vector<bool> reached(0x10000, false);
    for (const auto& [code, cp] : list.all()) {
        // Single bytes are marked too, although only two-byte codes count towards the private-use
        // figure. The list must be complete for one and two bytes at this point.
        reached[cp] = true;
        if (code >= 0x100 && cp >= 0xE000 && cp <= 0xF8FF) ++private_use;
    }
    require_count(t, "two-byte private-use characters", 2068, private_use);
    // The four-byte codes count up through the BMP characters that no shorter
    // code reaches, by their linear index.
    std::uint32_t n = 0;
    // Starts at 0x80 because the code points below are left to single bytes. The rest of the BMP,
    // less 2048 surrogates and the 23940 characters already reached, is 65408 - 2048 - 23940 =
    // 39420 code points; U+FFFF is one of them.
    for (std::uint32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (reached[cp] || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
        // The four bytes are digits with 10, 126 and 10 values in the last three places, hence the
        // weights 12600, 1260 and 10. The first n, 0, gives 0x81308130. The last, 39419, gives 3,
        // 1, 35 and 9, which is 0x84, 0x31, 0xA4, 0x39.
        const Code code = (0x81 + n / 12600) << 24 | (0x30 + n / 1260 % 10) << 16 |
                          (0x81 + n / 10 % 126) << 8 | (0x30 + n % 10);
        list.set(code, cp);
        ++n;
    }
    // n = 39420 would give 0x8431A530. Testing the last code present and the first one absent
    // fixes the length of the run.
    require(list.has(0x8431A439) && !list.has(0x8431A530), t, "four-byte codes end elsewhere");
    // Four-byte codes add inner nodes: 32 second bytes and 3942 third bytes, while their leads
    // 0x81..0x84 are shared with two-byte codes. So 1 + 63456 + 126 + 32 + 3942 = 67557. Their
    // second bytes 0x30..0x39 are not GBK trails, so no two-byte code is the beginning of a longer
    // one.
    return finish_multi_byte({.record = GB18030,
                              .one_byte = 96,
                              .two_byte = 23940,
                              .four_byte = 39420,
                              .entries = 63456,
                              .nodes = 67557},
                             list,
                             {{0x80, NO_CHAR},
                              {0xFF, NO_CHAR},
                              {0xA1A4, 0x00B7},
                              {0xA1AA, 0x2014},
                              {0xA2E3, 0x20AC},
                              {0xA3A0, 0xE5E5},
                              {0xA6D9, 0xE78D},
                              {0xA8BC, 0xE7C7},
                              {0xA8BF, 0x01F9},
                              {0xA989, 0x303E},
                              {0xFE50, 0x2E81},
                              {0xFE51, 0xE816},
                              {0xFE91, 0xE855},
                              {0x8140, 0x4E02},
                              {0x81308130, 0x0080},
                              {0x8135F437, 0x1E3F},
                              {0x8336C830, 0xE7C8},
                              {0x84318730, 0xFE70},
                              {0x8431A439, 0xFFFF}});
}

// ---- Korean ---------------------------------------------------------------------

TableSpec uhc(const CodePage& page) {
    const std::string t = label_of(KS_C_5601_1987);
    CodeList list;
    add_ascii(list);
    list.set(0x80, 0x0080);
    list.set(0xFF, 0xF8F7);
    copy_rows(list, page, 0x81, 0xFE, UHC_TRAILS);
    // Two separate rows joined into one run of 94 + 94 codes, so 0xFEA1 follows 0xC9FE directly
    // and gets U+E000 + 94 = U+E05E.
    const std::vector<Code> user_defined = concat(
        {codes_between(0xC9A1, 0xC9FE, EUC_TRAILS), codes_between(0xFEA1, 0xFEFE, EUC_TRAILS)});
    require_count(t, "characters in the user-defined rows", 0, count_in(list, user_defined));
    add_user_defined(list, t, user_defined, 0xE000, 188);
    return finish_multi_byte({.record = KS_C_5601_1987,
                              .one_byte = 98,
                              .two_byte = 17236,
                              .entries = 17334,
                              .nodes = 17461},
                             list,
                             {{0x8141, 0xAC02},
                              {0xC652, 0xD7A3},
                              {0xA1AD, 0x223C},
                              {0xB4D3, 0xB2D2},
                              {0xA2E6, 0x20AC},
                              {0xA2E7, 0x00AE},
                              {0xA4D4, 0x3164},
                              {0xC9A1, 0xE000},
                              {0xFEA1, 0xE05E},
                              {0xFEFE, 0xE0BB}});
}

CodeList euc_kr_list(const CodePage& page) {
    CodeList list;
    add_ascii(list, 0x9F);
    // Bytes that lead no two-byte code here take consecutive private-use points: 0xA0, 0xAD..0xAF
    // and 0xFE..0xFF get U+F8E6..U+F8EB. With 0x20..0x9F that makes 128 + 6 = 134 single bytes.
    list.set(0xA0, 0xF8E6);
    list.set_range(0xAD, 0xAF, 0xF8E7);
    list.set_range(0xFE, 0xFF, 0xF8EA);
    copy_rows(list, page, 0xA1, 0xAC, EUC_TRAILS);
    // Lead 0xC9 is skipped and gets no one-byte entry either, so the byte decodes to nothing. 12 +
    // 25 + 52 = 89 lead bytes remain.
    copy_rows(list, page, 0xB0, 0xC8, EUC_TRAILS);
    copy_rows(list, page, 0xCA, 0xFD, EUC_TRAILS);
    // Must follow the copy, because it replaces what the page gives for this code. The UHC table
    // keeps U+B2D2 at the same code.
    list.set(0xB4D3, 0xB2D6);
    return list;
}

TableSpec euc_kr(int record, const CodeList& list) {
    return finish_multi_byte(
        {.record = record, .one_byte = 134, .two_byte = 8226, .entries = 8360, .nodes = 8450}, list,
        {{0xB4D3, 0xB2D6},
         {0xA1AD, 0x223C},
         {0xA2E6, 0x20AC},
         {0xA2E7, 0x00AE},
         {0xA4D4, 0x3164},
         {0x9F, 0x009F},
         {0xC9A1, NO_CHAR}});
}

TableSpec mac_korean(CodeList list) {
    // Works on its own copy, so the EUC-KR list can still be turned into a table afterwards. Lead
    // 0xA2 keeps other codes, so two entries fewer means just two nodes fewer.
    list.erase(0xA2E6);
    list.erase(0xA2E7);
    return finish_multi_byte(
        {.record = X_MAC_KOREAN, .one_byte = 134, .two_byte = 8224, .entries = 8358, .nodes = 8448},
        list, {{0xB4D3, 0xB2D6}, {0xA2E6, NO_CHAR}, {0xA2E7, NO_CHAR}});
}

TableSpec johab(const CodePage& page) {
    const std::string t = label_of(JOHAB);
    CodeList list;
    // 0x20..0x83 are 100 single bytes; with 4, 1 and 6 from the next three lines they make 111.
    // These bytes lie around the leads 0x84..0xD3, 0xD8..0xDE and 0xE0..0xF9.
    add_ascii(list, 0x83);
    list.set_range(0xD4, 0xD7, 0xF8EC);
    list.set(0xDF, 0xF8F0);
    list.set_range(0xFA, 0xFF, 0xF8F1);

    // A Hangul code is 1 iiiii mmmmm fffff; the letter values skip codes, and
    // 1, 2, 1 are the fills.
    std::vector<int> initials, vowels, finals;
    // 19 initials, 21 vowels and 27 finals. The place of a value in its vector, not the value
    // itself, is the letter's index in Unicode order, so the order of each vector must be kept.
    for (int i = 2; i <= 20; ++i) initials.push_back(i);
    for (int m : {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29})
        vowels.push_back(m);
    for (int f = 2; f <= 29; ++f)
        if (f != 18) finals.push_back(f);
    // The high bit is set, then three fields of five bits. Initial 2, vowel 3 and the final's fill
    // 1 give 0x8000 + 0x800 + 0x60 + 1 = 0x8861.
    auto code_of = [](int i, int m, int f) { return Code(0x8000 | i << 10 | m << 5 | f); };
    for (std::size_t ci = 0; ci < initials.size(); ++ci)
        for (std::size_t vi = 0; vi < vowels.size(); ++vi) {
            // Unicode arranges the syllables by initial, vowel and final, with 28 finals per vowel
            // counting "none" as the first. For the last pair, ci 18 and vi 20, base is 0xAC00 +
            // 398 * 28, and the last final adds 27 to reach U+D7A3 at 0xD3BD.
            const std::uint32_t base = 0xAC00 + static_cast<std::uint32_t>((ci * 21 + vi) * 28);
            list.set(code_of(initials[ci], vowels[vi], 1), base);
            for (std::size_t fi = 0; fi < finals.size(); ++fi)
                list.set(code_of(initials[ci], vowels[vi], finals[fi]),
                         base + static_cast<std::uint32_t>(fi) + 1);
        }
    // A letter on its own has the fills in the other two fields. The code made of three fills,
    // 0x8441, is not set by any of these loops and must stay without an entry.
    for (std::size_t ci = 0; ci < initials.size(); ++ci)
        list.set(code_of(initials[ci], 2, 1), 0x1100 + static_cast<std::uint32_t>(ci));
    for (std::size_t vi = 0; vi < vowels.size(); ++vi)
        list.set(code_of(1, vowels[vi], 1), 0x1161 + static_cast<std::uint32_t>(vi));
    for (std::size_t fi = 0; fi < finals.size(); ++fi)
        list.set(code_of(1, 2, finals[fi]), 0x11A8 + static_cast<std::uint32_t>(fi));
    // 19 * 21 * 28 = 11172 syllables plus 19 + 21 + 27 single letters. The check has to stand
    // before the symbol rows are copied, since it counts all two-byte codes in the list.
    require_count(t, "Hangul area", 11239, list.two_byte_count());

    copy_rows(list, page, 0xD9, 0xDE, JOHAB_SYMBOL_TRAILS);
    copy_rows(list, page, 0xE0, 0xF9, JOHAB_SYMBOL_TRAILS);
    const std::uint32_t old_letters[43] = {
        0x115F, 0x1114, 0x1115, 0x11C7, 0x11C8, 0x11CC, 0x11CE, 0x11D3, 0x11D7, 0x11D9, 0x111C,
        0x11DD, 0x11DF, 0x111D, 0x111E, 0x1120, 0x1122, 0x1123, 0x1127, 0x1128, 0x112B, 0x112C,
        0x112D, 0x112E, 0x112F, 0x1132, 0x1136, 0x1140, 0x1147, 0x114C, 0x1145, 0x1146, 0x1157,
        0x1158, 0x1159, 0x1184, 0x1185, 0x1188, 0x1191, 0x1192, 0x1194, 0x119E, 0x11A1};
    // One letter for each of the 43 codes 0xDAD4..0xDAFE, indexed by distance from the first. This
    // comes after the copy from the page so that it replaces whatever the page put there.
    for (Code c = 0xDAD4; c <= 0xDAFE; ++c) list.set(c, old_letters[c - 0xDAD4]);
    // Positions run through the low trails first: 0xD831..0xD87E take 78 code points, so 0xD891
    // gets U+E04E.
    add_user_defined(list, t, rows(0xD8, 0xD8, JOHAB_SYMBOL_TRAILS), 0xE000, 188);
    // Looks at the whole list, so it also covers characters the page supplied outside the codes
    // replaced above. It must come after the last change to the list.
    for (const auto& [code, cp] : list.all())
        require(cp < 0x3130 || cp > 0x318F, t, "a compatibility Hangul letter");
    return finish_multi_byte(
        {.record = JOHAB, .one_byte = 111, .two_byte = 17252, .entries = 17363, .nodes = 17477},
        list,
        {{0x8841, 0x1100},
         {0xD041, 0x1112},
         {0x8461, 0x1161},
         {0x87A1, 0x1175},
         {0x8442, 0x11A8},
         {0x845D, 0x11C2},
         {0x8452, NO_CHAR},
         {0x8441, NO_CHAR},
         {0x8861, 0xAC00},
         {0xD3BD, 0xD7A3},
         {0xD931, 0x3000},
         {0xD9A6, 0xFF5E},
         {0xE031, 0x4F3D},
         {0xF9FE, 0x8A70},
         {0xDAD4, 0x115F},
         {0xDAFE, 0x11A1},
         {0xD831, 0xE000},
         {0xD891, 0xE04E},
         {0xD8FE, 0xE0BB}});
}

// ---- Traditional Chinese --------------------------------------------------------

CodeList big5_list(const CodePage& page) {
    const std::string t = label_of(BIG5);
    CodeList list;
    add_ascii(list);
    list.set(0x80, 0x0080);
    list.set(0xFF, 0xF8F8);
    // Every lead is copied, including those of the user-defined areas. The loop below then sets
    // each code of these areas, replacing anything the page had for them.
    copy_rows(list, page, 0x81, 0xFE, BIG5_TRAILS);
    // A2A4..A2A7 and F9FA..F9FD are two copies of four box-drawing
    // characters; A2CC and A2CE repeat two ideographs of level 1.
    leave_out_duplicates(list, t,
                         concat({range(0xA2A4, 0xA2A7), {0xA2CC, 0xA2CE}, range(0xF9FA, 0xF9FD)}));
    const std::vector<Code> areas[] = {
        codes_between(0xFA40, 0xFEFE, BIG5_TRAILS), codes_between(0x8E40, 0xA0FE, BIG5_TRAILS),
        codes_between(0x8140, 0x8DFE, BIG5_TRAILS), codes_between(0xC6A1, 0xC8FE, BIG5_TRAILS)};
    // A full row has 157 codes: 5, 19 and 13 rows give 785, 2983 and 2041. The last area starts in
    // mid-row, so it has 94 + 2 * 157 = 408.
    const std::size_t sizes[] = {785, 2983, 2041, 408};
    std::uint32_t next = 0xE000;
    for (std::size_t i = 0; i < 4; ++i) {
        // The areas are numbered in the order listed, not by code: 0xFA40 gets U+E000, 0x8E40
        // U+E311, 0x8140 U+EEB8 and 0xC6A1 U+F6B1. Reordering them would renumber every
        // private-use character.
        add_user_defined(list, t, areas[i], next, sizes[i]);
        next += static_cast<std::uint32_t>(sizes[i]);
    }
    return list;
}

TableSpec big5(const CodeList& list) {
    return finish_multi_byte(
        {.record = BIG5, .one_byte = 98, .two_byte = 19710, .entries = 19808, .nodes = 19935}, list,
        {{0xA140, 0x3000},  {0xA145, 0x2027}, {0xA14B, 0x2026}, {0xA14E, 0xFE51}, {0xA1C2, 0x00AF},
         {0xA1C3, 0xFFE3},  {0xA1C5, 0x02CD}, {0xA1E3, 0xFF5E}, {0xA1FE, 0xFF0F}, {0xA240, 0xFF3C},
         {0xA3E1, 0x20AC},  {0xF9D6, 0x7881}, {0xF9F9, 0x2550}, {0xF9FE, 0x2593}, {0xA2A4, NO_CHAR},
         {0xF9FA, NO_CHAR}, {0xC6A1, 0xF6B1}, {0xFA40, 0xE000}, {0x8E40, 0xE311}, {0x8140, 0xEEB8},
         {0xC8FE, 0xF848}});
}

TableSpec mac_chinese_trad(CodeList list) {
    list.set(0xFD, 0x00A9);
    list.set(0xFE, 0x2122);
    // The ellipsis moves to a single byte here, which is why 0xA14B is erased next: a code point
    // may have one code only.
    list.set(0xFF, 0x2026);
    list.erase(0xA14B);
    list.erase(0xA3E1);
    // 0xFD and 0xFE are now single bytes, and a byte cannot be both that and a lead byte. Two rows
    // of 157 codes go, so the two-byte count falls to 19710 - 2 - 314 = 19394.
    list.erase_lead(0xFD);
    list.erase_lead(0xFE);
    const std::string t = label_of(X_MAC_CHINESETRAD);
    // Replaces the private-use numbers inherited from Big5 with ones in ascending code order. 32
    // rows of 157 fill U+E000..U+F39F, the next 408 codes end at U+F537, and the last three rows
    // end at U+F70E. All three calls are needed, or old and new numbers would collide.
    add_user_defined(list, t, codes_between(0x8140, 0xA0FE, BIG5_TRAILS), 0xE000, 5024);
    add_user_defined(list, t, codes_between(0xC6A1, 0xC8FE, BIG5_TRAILS), 0xF3A0, 408);
    add_user_defined(list, t, codes_between(0xFA40, 0xFCFE, BIG5_TRAILS), 0xF538, 471);
    return finish_multi_byte({.record = X_MAC_CHINESETRAD,
                              .one_byte = 100,
                              .two_byte = 19394,
                              .entries = 19494,
                              .nodes = 19619},
                             list,
                             {{0xFF, 0x2026},
                              {0xA14B, NO_CHAR},
                              {0xA3E1, NO_CHAR},
                              {0xFD40, NO_CHAR},
                              {0xA140, 0x3000},
                              {0xFCFE, 0xF70E}});
}

}  // namespace

std::vector<TableSpec> double_byte_tables() {
    const CodePage cp932("cp932"), cp936("cp936"), cp949("cp949"), cp950("cp950"), cp1361("cp1361"),
        cp10008("cp10008"), cp20932("cp20932"), cp20936("cp20936"), cp20949("cp20949"),
        cp51949("cp51949"), cp54936("cp54936");
    // These lists are built once and kept because several tables start from them. The variants
    // receive copies, so the order of the calls below does not affect their contents.
    const CodeList shift_jis_codes = shift_jis_list(cp932);
    const CodeList big5_codes = big5_list(cp950);
    const CodeList euc_kr_codes = euc_kr_list(cp51949);
    // The same recipe as EUC-KR on another page's mapping; the result is held to the same figures
    // and check values.
    const CodeList wansung_codes = euc_kr_list(cp20949);

    std::vector<TableSpec> tables;
    tables.push_back(shift_jis(shift_jis_codes));
    tables.push_back(gbk(cp936));
    tables.push_back(uhc(cp949));
    tables.push_back(big5(big5_codes));
    tables.push_back(johab(cp1361));
    tables.push_back(mac_japanese(shift_jis_codes));
    tables.push_back(mac_chinese_trad(big5_codes));
    tables.push_back(mac_korean(euc_kr_codes));
    tables.push_back(gb2312_euc(X_MAC_CHINESESIMP, cp10008));
    tables.push_back(euc_jp(cp20932));
    tables.push_back(gb2312_euc(X_CP20936, cp20936));
    tables.push_back(euc_kr(X_CP20949, wansung_codes));
    tables.push_back(euc_kr(EUC_KR, euc_kr_codes));
    tables.push_back(gb18030(cp54936));
    // Runs last, as it needs every table. A table omitted or added twice would pass its own checks
    // but not this total.
    require_family_nodes("double-byte tables", tables, DOUBLE_BYTE_NODES);
    return tables;
}

}  // namespace velmorat::gen
