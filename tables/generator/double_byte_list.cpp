/*
 * Assembles the code lists of multi-byte encodings and turns them into checked tables. Codes are
 * taken from a CodePage or set in runs, usually over code vectors made by codes_between, rows and
 * concat, and collected in a CodeList, where a later write replaces an earlier one.
 * finish_multi_byte then filters the list, checks it against the expected figures and produces the
 * entries; list_of leads back from a table to a list. A Code holds its bytes with the first one
 * highest, and its length follows from its size alone.
 */
#include "double_byte_list.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "generator_check.h"
#include "mapping_file.h"

namespace velmorat::gen {
namespace {

std::string hex(Code code) {
    char buf[16];
    const int width = code < 0x100 ? 2 : code < 0x10000 ? 4 : 8;
    std::snprintf(buf, sizeof buf, "%0*X", width, static_cast<unsigned>(code));
    return buf;
}

std::string hex_code_point(std::int32_t cp) {
    if (cp == NO_CHAR) return "nothing";
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// There is no length of three: 0x41 is one byte, 0x8140 two, and anything from 0x10000 up is four.
std::size_t code_length(Code code) { return code < 0x100 ? 1 : code < 0x10000 ? 2 : 4; }

TrieEntry entry_of(Code code, std::uint32_t code_point) {
    std::uint8_t bytes[4];
    const std::size_t n = code_length(code);
    // The highest byte comes first: 0x8140 gives 81, then 40.
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(code >> (8 * (n - 1 - i)));
    return make_entry(bytes, n, code_point);
}

Code code_of(const TrieEntry& e) {
    Code code = 0;
    for (std::size_t i = 0; i < e.length; ++i) code = code << 8 | e.bytes[i];
    return code;
}

}  // namespace

CodePage::CodePage(const std::string& mapping_name)
    : name_(mapping_name), chars_(0x10000, NO_CHAR) {
    for (const MappingLine& line : read_mapping(mapping_name)) {
        require(line.bytes.size() == 1 || line.bytes.size() == 2, mapping_name,
                "a code of neither one nor two bytes");
        const Code code =
            line.bytes.size() == 1 ? line.bytes[0] : line.bytes[0] << 8 | line.bytes[1];
        // The pair 00 41 would become code 0x41 and be taken for the single byte 41.
        require(line.bytes.size() == 1 || line.bytes[0] != 0, mapping_name, "lead byte 00");
        require(chars_[code] == NO_CHAR, mapping_name, "code " + hex(code) + " listed twice");
        chars_[code] = static_cast<std::int32_t>(line.code_point);
    }
}

std::int32_t CodePage::at(Code code) const { return code < 0x10000 ? chars_[code] : NO_CHAR; }

// index_ gives a byte's position among the trail bytes, or -1. Positions run on across ranges:
// with 40..7E and A1..FE, byte 7E is number 62 and A1 is number 63. The loop variable is an int so
// that a range ending at FF terminates.
TrailSet::TrailSet(std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> ranges) {
    index_.fill(-1);
    for (const auto& [lo, hi] : ranges)
        for (int b = lo; b <= hi; ++b) {
            index_[b] = static_cast<int>(bytes_.size());
            bytes_.push_back(static_cast<std::uint8_t>(b));
        }
}

const TrailSet BIG5_TRAILS{{0x40, 0x7E}, {0xA1, 0xFE}};

// Walks whole rows and cuts both ends. From A1FE to A241 with BIG5_TRAILS this gives A1FE, A240
// and A241. Within a row the codes follow the order of the trail set.
std::vector<Code> codes_between(Code first, Code last, const TrailSet& trails) {
    std::vector<Code> codes;
    for (Code lead = first >> 8; lead <= last >> 8; ++lead)
        for (std::uint8_t t : trails.bytes()) {
            const Code code = lead << 8 | t;
            if (code >= first && code <= last) codes.push_back(code);
        }
    return codes;
}

std::vector<Code> rows(std::uint8_t lead_first, std::uint8_t lead_last, const TrailSet& trails) {
    return codes_between(Code{lead_first} << 8, Code{lead_last} << 8 | 0xFF, trails);
}

std::vector<Code> concat(std::initializer_list<std::vector<Code>> parts) {
    std::vector<Code> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// One- and two-byte codes index short_ directly; four-byte codes live in four_, a vector kept
// sorted by code for binary search.
CodeList::CodeList() : short_(0x10000, NO_CHAR) {}

void CodeList::set(Code code, std::uint32_t code_point) {
    if (code < 0x10000) {
        short_[code] = static_cast<std::int32_t>(code_point);
        return;
    }
    // Paired with code point 0, the key sorts no later than a stored pair of the same code, so the
    // search lands on that pair if there is one.
    auto it = std::lower_bound(four_.begin(), four_.end(), std::pair<Code, std::uint32_t>{code, 0});
    if (it != four_.end() && it->first == code)
        it->second = code_point;
    else
        four_.insert(it, {code, code_point});
}

void CodeList::erase(Code code) {
    if (code < 0x10000) {
        short_[code] = NO_CHAR;
        return;
    }
    auto it = std::lower_bound(four_.begin(), four_.end(), std::pair<Code, std::uint32_t>{code, 0});
    if (it != four_.end() && it->first == code) four_.erase(it);
}

std::int32_t CodeList::at(Code code) const {
    if (code < 0x10000) return short_[code];
    auto it = std::lower_bound(four_.begin(), four_.end(), std::pair<Code, std::uint32_t>{code, 0});
    return it != four_.end() && it->first == code ? static_cast<std::int32_t>(it->second) : NO_CHAR;
}

// Code points advance with the position in `codes`, not with the code's value: A1FE and A240 in a
// row receive neighbouring code points.
void CodeList::set_consecutive(const std::vector<Code>& codes, std::uint32_t first_code_point) {
    for (Code code : codes) set(code, first_code_point++);
}

// Steps through every number between the ends, whether or not its low byte is a valid trail; for
// ranges across rows, set_consecutive with codes_between skips the gaps.
void CodeList::set_range(Code first, Code last, std::uint32_t first_code_point) {
    for (Code code = first; code <= last; ++code) set(code, first_code_point++);
}

void CodeList::erase_range(Code first, Code last) {
    for (Code code = first; code <= last; ++code) erase(code);
}

// Reaches two-byte codes only; four-byte codes with this lead stay.
void CodeList::erase_lead(std::uint8_t lead) {
    erase_range(Code{lead} << 8, Code{lead} << 8 | 0xFF);
}

// A code the page does not map leaves the list's present value alone, so this overlays and never
// erases.
void CodeList::copy_from(const CodePage& page, const std::vector<Code>& codes) {
    for (Code code : codes)
        if (const std::int32_t cp = page.at(code); cp != NO_CHAR)
            set(code, static_cast<std::uint32_t>(cp));
}

std::size_t CodeList::one_byte_count() const {
    return static_cast<std::size_t>(std::count_if(short_.begin(), short_.begin() + 0x100,
                                                  [](std::int32_t v) { return v != NO_CHAR; }));
}

std::size_t CodeList::two_byte_count() const {
    return static_cast<std::size_t>(std::count_if(short_.begin() + 0x100, short_.end(),
                                                  [](std::int32_t v) { return v != NO_CHAR; }));
}

std::array<bool, 256> CodeList::lead_bytes() const {
    std::array<bool, 256> leads{};
    for (Code code = 0x100; code < 0x10000; ++code)
        if (short_[code] != NO_CHAR) leads[code >> 8] = true;
    for (const auto& [code, cp] : four_) leads[code >> 24] = true;
    return leads;
}

// Ascending by code, since four_ is sorted and its codes all lie above the short ones.
std::vector<std::pair<Code, std::uint32_t>> CodeList::all() const {
    std::vector<std::pair<Code, std::uint32_t>> out;
    for (Code code = 0; code < 0x10000; ++code)
        if (short_[code] != NO_CHAR)
            out.emplace_back(code, static_cast<std::uint32_t>(short_[code]));
    out.insert(out.end(), four_.begin(), four_.end());
    return out;
}

std::size_t count_in(const CodeList& list, const std::vector<Code>& codes) {
    return static_cast<std::size_t>(
        std::count_if(codes.begin(), codes.end(), [&](Code c) { return list.has(c); }));
}

// Finds the trie's size without building it: one node per distinct beginning, plus the root. 81 40
// and 81 41 have the beginnings 81, 81 40 and 81 41, so the count is 4. The length above bit 32
// keeps 00 and 00 00 apart.
std::size_t count_nodes(const EntryList& entries) {
    // Each beginning as (length, bytes); the sequences of these tables have at
    // most four bytes.
    std::vector<std::uint64_t> beginnings;
    beginnings.reserve(entries.size() * 2);
    for (const TrieEntry& e : entries) {
        require(e.length <= 4, "multi-byte table", "a sequence longer than four bytes");
        std::uint64_t prefix = 0;
        for (std::size_t n = 1; n <= e.length; ++n) {
            prefix = prefix << 8 | e.bytes[n - 1];
            beginnings.push_back(std::uint64_t{n} << 32 | prefix);
        }
    }
    std::sort(beginnings.begin(), beginnings.end());
    return static_cast<std::size_t>(std::unique(beginnings.begin(), beginnings.end()) -
                                    beginnings.begin()) +
           1;
}

// Everything after the loop judges `kept`, the filtered codes, and not `list`. A check value for a
// dropped code must therefore expect NO_CHAR.
TableSpec finish_multi_byte(const MultiByteFigures& f, const CodeList& list,
                            std::initializer_list<CheckValue> checks) {
    const std::string name = label_of(f.record);
    TableSpec table;
    table.record = f.record;
    table.label = name;

    std::size_t counts[5] = {};
    std::vector<bool> seen_code_point(0x10000, false);
    std::array<bool, 256> one_byte{};
    std::set<Code> two_byte_beginnings_of_four;
    CodeList kept;
    for (const auto& [code, cp] : list.all()) {
        if (cp < 0x20) continue;
        // A question mark counts only from its own byte. This has to precede the duplicate test,
        // which a second code for U+003F would otherwise fail.
        if (cp == 0x3F && code != 0x3F) continue;
        require(cp <= 0xFFFF && (cp < 0xD800 || cp > 0xDFFF), name,
                hex(code) + " decodes outside U+0020..U+FFFF or to a surrogate");
        require(!seen_code_point[cp], name,
                hex_code_point(static_cast<std::int32_t>(cp)) +
                    " reached twice, the second time by " + hex(code));
        seen_code_point[cp] = true;
        ++counts[code_length(code)];
        if (code < 0x100) one_byte[code] = true;
        // The first two bytes: 0x81308130 gives 0x8130.
        if (code >= 0x10000) two_byte_beginnings_of_four.insert(code >> 16);
        kept.set(code, cp);
        table.entries.push_back(entry_of(code, cp));
    }
    const std::array<bool, 256> leads = kept.lead_bytes();
    for (int b = 0; b < 0x20; ++b) require(!leads[b], name, "a control byte is a lead byte");
    // decoder_step goes back to the root as soon as a value is found, so a byte with a value of
    // its own could never lead to a second byte. The test on four-byte codes below has the same
    // reason.
    for (int b = 0; b < 256; ++b)
        require(!(leads[b] && one_byte[b]), name,
                "byte " + hex(static_cast<Code>(b)) + " is both a one-byte entry and a lead byte");
    for (Code two : two_byte_beginnings_of_four)
        require(!kept.has(two), name, hex(two) + " is an entry and begins four-byte codes");

    require_count(name, "one-byte entries", f.one_byte, counts[1]);
    require_count(name, "two-byte entries", f.two_byte, counts[2]);
    require_count(name, "four-byte entries", f.four_byte, counts[4]);
    require_count(name, "entries", f.entries, table.entries.size());
    for (const CheckValue& c : checks)
        require(kept.at(c.code) == c.code_point, name,
                hex(c.code) + " decodes to " + hex_code_point(kept.at(c.code)) + ", not " +
                    hex_code_point(c.code_point));
    require_count(name, "nodes", f.nodes, count_nodes(table.entries));

    table.expected_entries = f.entries;
    table.expected_nodes = f.nodes;
    return table;
}

// Sums the tables separately, so node arrays that are identical count each time.
void require_family_nodes(const char* family, const std::vector<TableSpec>& tables,
                          std::size_t expected) {
    std::size_t total = 0;
    for (const TableSpec& t : tables) total += count_nodes(t.entries);
    require_count(family, "nodes of all tables", expected, total);
}

CodeList list_of(const TableSpec& table) {
    CodeList list;
    for (const TrieEntry& e : table.entries) list.set(code_of(e), e.code_point);
    return list;
}

}  // namespace velmorat::gen
