// The ten ISCII tables: one layout for nine Indic blocks, a default script
// written without a switch, every other script behind EF and its script code.
// The switch covers one character only, so no entry switches back.
#include <algorithm>
#include <array>
#include <string>

#include "generator_check.h"
#include "stateful_family.h"

namespace velmorat::gen {
namespace {

// Written before the script code: EF 43 B3 is the character that B3 stands for in Bengali.
constexpr std::uint8_t SCRIPT_SWITCH = 0xEF;
// The nukta is a character by itself at offset 0x3C and also the second byte of many two-byte
// codes.
constexpr std::uint8_t NUKTA = 0xE9;

// The length is 1 or 2. In a one-byte code the second byte is left at zero and is not read.
struct IsciiCode {
    std::uint8_t length;
    std::array<std::uint8_t, 2> bytes;
};

// Offsets from the start of a block; a range takes consecutive one-byte codes.
struct LayoutRange {
    // Both offsets are inclusive, and the code grows with the offset. In the range from 0x05 to
    // 0x0B, which starts at A4, offset 0x07 gets A4 + 2 = A6.
    std::uint8_t first_offset, last_offset;
    IsciiCode first_code;
};

// clang-format off
// The Devanagari layout, which the other scripts share with omissions and a
// few other codes.
constexpr LayoutRange LAYOUT[] = {
    {0x01, 0x03, {1, {0xA1}}},       {0x05, 0x0B, {1, {0xA4}}},
    {0x0C, 0x0C, {2, {0xA6, NUKTA}}}, {0x0D, 0x0D, {1, {0xAE}}},
    {0x0E, 0x0E, {1, {0xAB}}},       {0x0F, 0x10, {1, {0xAC}}},
    {0x11, 0x11, {1, {0xB2}}},       {0x12, 0x14, {1, {0xAF}}},
    {0x15, 0x2F, {1, {0xB3}}},       {0x30, 0x39, {1, {0xCF}}},
    {0x3C, 0x3C, {1, {NUKTA}}},      {0x3D, 0x3D, {2, {0xEA, NUKTA}}},
    {0x3E, 0x43, {1, {0xDA}}},       {0x44, 0x44, {2, {0xDF, NUKTA}}},
    {0x45, 0x45, {1, {0xE3}}},       {0x46, 0x48, {1, {0xE0}}},
    {0x49, 0x49, {1, {0xE7}}},       {0x4A, 0x4C, {1, {0xE4}}},
    {0x4D, 0x4D, {1, {0xE8}}},       {0x50, 0x50, {2, {0xA1, NUKTA}}},
    {0x52, 0x52, {2, {0xF0, 0xB8}}}, {0x58, 0x58, {2, {0xB3, NUKTA}}},
    {0x59, 0x59, {2, {0xB4, NUKTA}}}, {0x5A, 0x5A, {2, {0xB5, NUKTA}}},
    {0x5B, 0x5B, {2, {0xBA, NUKTA}}}, {0x5C, 0x5C, {2, {0xBF, NUKTA}}},
    {0x5D, 0x5D, {2, {0xC0, NUKTA}}}, {0x5E, 0x5E, {2, {0xC9, NUKTA}}},
    {0x5F, 0x5F, {1, {0xCE}}},       {0x60, 0x60, {2, {0xAA, NUKTA}}},
    {0x61, 0x61, {2, {0xA7, NUKTA}}}, {0x62, 0x62, {2, {0xDB, NUKTA}}},
    {0x63, 0x63, {2, {0xDC, NUKTA}}}, {0x64, 0x64, {1, {0xEA}}},
    {0x66, 0x6F, {1, {0xF1}}},       {0x70, 0x70, {2, {0xF0, 0xBF}}},
};

// Both ends belong to the range.
struct OffsetRange {
    std::uint8_t first, last;
};

// Replaces the whole layout code at one offset, its length included. The offset must not be among
// the omitted ones.
struct OtherCode {
    std::uint8_t offset;
    IsciiCode code;
};

struct Script {
    const char* name;
    // Added to an offset, this gives the code point: Bengali 0x0980 + 0x15 = 0x0995.
    std::uint32_t block_start;
    std::uint8_t script_code;
    std::vector<OffsetRange> omitted;  // offsets of the layout this script lacks
    std::vector<OtherCode> other_codes;
    // The number of characters expected after the omissions, checked each time the script is
    // expanded.
    std::size_t characters;
};

// Devanagari uses the whole layout, so its 100 is also the number of offsets the layout covers.
const Script DEVANAGARI = {"Devanagari", 0x0900, 0x42, {}, {}, 100};
// The omissions take 23 offsets from the layout's 100, which leaves 77. The other codes reuse
// codes that the omissions set free: offset 0x0E is gone, so its AB goes to 0x0F, and in the same
// way 0x13, 0x47 and 0x4B take the codes of 0x12, 0x46 and 0x4A.
const Script BENGALI = {"Bengali", 0x0980, 0x43,
    {{0x0D, 0x0E}, {0x11, 0x12}, {0x29, 0x29}, {0x31, 0x31}, {0x33, 0x35}, {0x3D, 0x3D},
     {0x45, 0x46}, {0x49, 0x4A}, {0x50, 0x50}, {0x52, 0x52}, {0x58, 0x5B}, {0x5E, 0x5E},
     {0x64, 0x64}, {0x70, 0x70}},
    {{0x0F, {1, {0xAB}}}, {0x13, {1, {0xAF}}}, {0x47, {1, {0xE0}}}, {0x4B, {1, {0xE4}}}}, 77};
// Offset 0x37 would be D6 by the layout. It takes D5, the code of the omitted 0x36.
const Script TAMIL = {"Tamil", 0x0B80, 0x44,
    {{0x01, 0x01}, {0x0B, 0x0E}, {0x11, 0x11}, {0x16, 0x18}, {0x1B, 0x1B}, {0x1D, 0x1D},
     {0x20, 0x22}, {0x25, 0x27}, {0x2B, 0x2D}, {0x36, 0x36}, {0x3C, 0x3D}, {0x43, 0x45},
     {0x49, 0x49}, {0x50, 0x50}, {0x52, 0x52}, {0x58, 0x64}, {0x66, 0x66}, {0x70, 0x70}},
    {{0x0F, {1, {0xAB}}}, {0x37, {1, {0xD5}}}}, 56};
const Script TELUGU = {"Telugu", 0x0C00, 0x45,
    {{0x0D, 0x0D}, {0x11, 0x11}, {0x29, 0x29}, {0x34, 0x34}, {0x3C, 0x3D}, {0x45, 0x45},
     {0x49, 0x49}, {0x50, 0x50}, {0x52, 0x52}, {0x58, 0x5F}, {0x62, 0x64}, {0x70, 0x70}},
    {}, 78};
const Script ORIYA = {"Oriya", 0x0B00, 0x47,
    {{0x0D, 0x0E}, {0x11, 0x12}, {0x29, 0x29}, {0x31, 0x31}, {0x34, 0x35}, {0x44, 0x46},
     {0x49, 0x4A}, {0x50, 0x50}, {0x52, 0x52}, {0x58, 0x5B}, {0x5E, 0x5E}, {0x62, 0x64},
     {0x70, 0x70}},
    {{0x0F, {1, {0xAB}}}, {0x47, {1, {0xE0}}}, {0x4B, {1, {0xE4}}}}, 76};
const Script KANNADA = {"Kannada", 0x0C80, 0x48,
    {{0x01, 0x01}, {0x0D, 0x0D}, {0x11, 0x11}, {0x29, 0x29}, {0x34, 0x34}, {0x3C, 0x3D},
     {0x45, 0x45}, {0x49, 0x49}, {0x50, 0x50}, {0x52, 0x52}, {0x58, 0x5D}, {0x5F, 0x5F},
     {0x62, 0x64}, {0x70, 0x70}},
    {}, 78};
const Script MALAYALAM = {"Malayalam", 0x0D00, 0x49,
    {{0x01, 0x01}, {0x0D, 0x0D}, {0x11, 0x11}, {0x29, 0x29}, {0x3C, 0x3D}, {0x44, 0x45},
     {0x49, 0x49}, {0x50, 0x50}, {0x52, 0x52}, {0x58, 0x5F}, {0x62, 0x64}, {0x70, 0x70}},
    {}, 77};
const Script GUJARATI = {"Gujarati", 0x0A80, 0x4A,
    {{0x0C, 0x0C}, {0x0E, 0x0E}, {0x12, 0x12}, {0x29, 0x29}, {0x31, 0x31}, {0x34, 0x34},
     {0x46, 0x46}, {0x4A, 0x4A}, {0x52, 0x52}, {0x58, 0x5F}, {0x61, 0x64}, {0x70, 0x70}},
    {{0x0F, {1, {0xAB}}}, {0x47, {1, {0xE0}}}, {0x4B, {1, {0xE4}}}}, 78};
// Offset 0x5C takes C0 E9, the layout's code for 0x5D, which is omitted here.
const Script GURMUKHI = {"Gurmukhi", 0x0A00, 0x4B,
    {{0x01, 0x01}, {0x03, 0x03}, {0x0B, 0x0E}, {0x11, 0x12}, {0x29, 0x29}, {0x31, 0x31},
     {0x34, 0x34}, {0x37, 0x37}, {0x3D, 0x3D}, {0x43, 0x46}, {0x49, 0x4A}, {0x50, 0x50},
     {0x52, 0x52}, {0x58, 0x58}, {0x5D, 0x5D}, {0x5F, 0x64}, {0x70, 0x70}},
    {{0x0F, {1, {0xAB}}}, {0x47, {1, {0xE0}}}, {0x4B, {1, {0xE4}}},
     {0x5C, {2, {0xC0, NUKTA}}}},
    70};

const Script* const SCRIPTS[] = {&DEVANAGARI, &BENGALI,  &TAMIL,    &TELUGU,  &ORIYA,
                                 &KANNADA,    &MALAYALAM, &GUJARATI, &GURMUKHI};
// The sum of the nine character counts. It is the same for each table, because the default script
// changes how characters are written and not which ones there are.
constexpr std::size_t ALL_SCRIPT_CHARACTERS = 690;

// The entry count is 128 single bytes plus 690 script characters, 818. The longest sequence is the
// switch, a script code and a two-byte code. A default script needs no node for its own script
// code below EF, so those tables have 831 nodes, against 832 where no script is the default.
struct IsciiTable {
    StatefulFacts facts;
    const Script* default_script;  // none for Assamese: every block carries the switch
};

const IsciiTable ISCII_TABLES[] = {
    {{.record = X_ISCII_DE, .entries = 818, .nodes = 831, .longest = 4}, &DEVANAGARI},
    {{.record = X_ISCII_BE, .entries = 818, .nodes = 831, .longest = 4}, &BENGALI},
    {{.record = X_ISCII_TA, .entries = 818, .nodes = 831, .longest = 4}, &TAMIL},
    {{.record = X_ISCII_TE, .entries = 818, .nodes = 831, .longest = 4}, &TELUGU},
    {{.record = X_ISCII_AS, .entries = 818, .nodes = 832, .longest = 4}, nullptr},
    {{.record = X_ISCII_OR, .entries = 818, .nodes = 831, .longest = 4}, &ORIYA},
    {{.record = X_ISCII_KA, .entries = 818, .nodes = 831, .longest = 4}, &KANNADA},
    {{.record = X_ISCII_MA, .entries = 818, .nodes = 831, .longest = 4}, &MALAYALAM},
    {{.record = X_ISCII_GU, .entries = 818, .nodes = 831, .longest = 4}, &GUJARATI},
    {{.record = X_ISCII_PA, .entries = 818, .nodes = 831, .longest = 4}, &GURMUKHI},
};
// clang-format on

// Forms ending in the nukta after a code that is itself a character: the
// shorter entry is emitted first, so these never decode, but they are kept.
constexpr std::size_t SHADOWED_NUKTA_FORMS = 48;

bool omitted(const Script& script, std::uint8_t offset) {
    for (const OffsetRange& r : script.omitted)
        if (offset >= r.first && offset <= r.last) return true;
    return false;
}

// The script's characters with their ISCII codes, by offset.
std::vector<std::pair<std::uint8_t, IsciiCode>> script_characters(const Script& script) {
    std::vector<std::pair<std::uint8_t, IsciiCode>> chars;
    for (const LayoutRange& r : LAYOUT) {
        for (int offset = r.first_offset; offset <= r.last_offset; ++offset) {
            const auto o = static_cast<std::uint8_t>(offset);
            if (omitted(script, o)) continue;
            IsciiCode code = r.first_code;
            // Only the first byte advances. The two-byte codes in the layout cover one offset
            // each, so their second byte stays as written.
            code.bytes[0] = static_cast<std::uint8_t>(code.bytes[0] + (offset - r.first_offset));
            // An other code wins over the layout. Gurmukhi's offset 0x5C starts as BF E9 and ends
            // as C0 E9.
            for (const OtherCode& other : script.other_codes)
                if (other.offset == o) code = other.code;
            chars.emplace_back(o, code);
        }
    }
    // An omitted offset is skipped before the other codes are looked at, so without this check
    // such a code would be dropped unnoticed.
    for (const OtherCode& other : script.other_codes)
        require(!omitted(script, other.offset), script.name, "other code for an omitted offset");
    require_count(script.name, "characters", script.characters, chars.size());
    return chars;
}

// Counts the entries ending in the nukta whose sequence without it is also an entry. A1 E9 counts,
// since A1 is a character. EF 43 E9 does not, since EF 43 is only a prefix. Oriya's EA E9 does not
// either, because that script omits offset 0x64, the one with the code EA. A switch prefix
// lengthens both forms alike, so the figure is the same for all ten tables.
std::size_t count_shadowed(const EntryList& entries) {
    std::size_t shadowed = 0;
    for (const TrieEntry& e : entries) {
        if (e.length < 2 || e.bytes[e.length - 1] != NUKTA) continue;
        for (const TrieEntry& shorter : entries)
            if (shorter.length == e.length - 1 &&
                std::equal(shorter.bytes.begin(), shorter.bytes.begin() + shorter.length,
                           e.bytes.begin()))
                ++shadowed;
    }
    return shadowed;
}

// Builds one table: the single bytes, then the nine scripts, with the switch left out for the
// default script alone. The order of the scripts is the same in each table.
TableSpec iscii_table(const IsciiTable& table) {
    EntryList entries;
    // The bytes 20 to 9F stand for the code points of the same number, 128 entries. The script
    // codes begin at A1, so the two groups share no byte.
    for (std::uint32_t b = 0x20; b <= 0x9F; ++b)
        entries.push_back(make_entry({static_cast<std::uint8_t>(b)}, b));
    std::size_t script_entries = 0;
    for (const Script* script : SCRIPTS) {
        // Where there is no default script the pointer is null and matches none of the scripts, so
        // all nine get the switch.
        const bool by_default = script == table.default_script;
        for (const auto& [offset, code] : script_characters(*script)) {
            // Room for the longest form, two bytes of switch and two of code.
            std::uint8_t bytes[4];
            std::size_t length = 0;
            if (!by_default) {
                bytes[length++] = SCRIPT_SWITCH;
                bytes[length++] = script->script_code;
            }
            // Bengali offset 0x5C has the code BF E9. Behind the switch it becomes EF 43 BF E9 and
            // stands for 0x0980 + 0x5C = 0x09DC.
            for (std::size_t i = 0; i < code.length; ++i) bytes[length++] = code.bytes[i];
            entries.push_back(make_entry(bytes, length, script->block_start + offset));
            ++script_entries;
        }
    }
    const std::string label = table.facts.label();
    // The counts are checked here because the entries are moved away in the return below.
    require_count(label, "script characters", ALL_SCRIPT_CHARACTERS, script_entries);
    require_count(label, "nukta forms that never decode", SHADOWED_NUKTA_FORMS,
                  count_shadowed(entries));
    return finish_stateful_table(table.facts, std::move(entries));
}

}  // namespace

std::vector<TableSpec> iscii_tables() {
    std::vector<TableSpec> tables;
    for (const IsciiTable& t : ISCII_TABLES) tables.push_back(iscii_table(t));
    // Looks a table up by record, so the checks below do not depend on the order of the list. A
    // record that is missing stops the generator.
    const auto table_of = [&](int record) -> const TableSpec& {
        const auto it = std::find_if(tables.begin(), tables.end(),
                                     [&](const TableSpec& t) { return t.record == record; });
        require(it != tables.end(), label_of(record), "not among the ISCII tables");
        return *it;
    };
    // The values cover a plain code, the nukta alone, two nukta forms and Bengali reached through
    // the switch. They are compared with the entry list, which holds A1 E9 even though A1 is
    // emitted before it can complete.
    require_check_values(label_of(X_ISCII_DE), table_of(X_ISCII_DE).entries,
                         {{{0xA1}, 0x0901},
                          {{0xE9}, 0x093C},
                          {{0xA1, 0xE9}, 0x0950},
                          {{0xB3, 0xE9}, 0x0958},
                          {{0xEF, 0x43, 0xB3}, 0x0995},
                          {{0xEF, 0x43, 0xBF, 0xE9}, 0x09DC}});
    // With no default script, a Bengali letter is written here with the switch, so that is the
    // form to check.
    require_check_values(label_of(X_ISCII_AS), table_of(X_ISCII_AS).entries,
                         {{{0xEF, 0x43, 0xB3}, 0x0995}});
    return tables;
}

}  // namespace velmorat::gen
