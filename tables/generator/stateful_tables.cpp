/*
 * Holds the helpers for tables whose entries are whole byte sequences, and gathers those tables
 * into one list. An entry list can be thinned to one entry per sequence, tested against known
 * pairs of sequence and code point, and wrapped in a TableSpec. The longest sequence is compared
 * here, while the entry and node figures are only stored, for check_entries and check_nodes to
 * compare.
 */
#include <algorithm>
#include <charconv>

#include "families.h"
#include "generator_check.h"
#include "stateful_family.h"

namespace velmorat::gen {

void require_check_values(const std::string& label, const EntryList& entries,
                          const std::vector<SequenceCheck>& values) {
    for (const SequenceCheck& v : values) {
        // The length is compared first, so std::equal stays within the entry's bytes and a mere
        // prefix of a longer sequence does not match.
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const TrieEntry& e) {
            return e.length == v.bytes.size() &&
                   std::equal(v.bytes.begin(), v.bytes.end(), e.bytes.begin());
        });
        std::string sequence;  // two hexadecimal digits a byte
        for (std::uint8_t b : v.bytes) {
            char digits[2];
            char* const end = std::to_chars(digits, digits + 2, b, 16).ptr;
            // to_chars writes no leading zero: 0x0A gives "a" with one place unused, so one '0'
            // goes before it.
            sequence.append(static_cast<std::size_t>(digits + 2 - end), '0').append(digits, end);
        }
        require(it != entries.end(), label, "check value: no entry for " + sequence);
        require_count(label, "check value " + sequence, v.code_point, it->code_point);
    }
}

TableSpec finish_stateful_table(const StatefulFacts& facts, EntryList entries) {
    TableSpec t;
    t.record = facts.record;
    t.label = facts.label();
    std::size_t longest = 0;
    // Measured before the list is moved away below; an empty list gives 0.
    for (const TrieEntry& e : entries) longest = std::max<std::size_t>(longest, e.length);
    require_count(t.label, "longest sequence", facts.longest, longest);
    t.entries = std::move(entries);
    t.expected_entries = facts.entries;
    t.expected_nodes = facts.nodes;
    return t;
}

std::size_t keep_higher_on_shared_sequence(EntryList& entries) {
    auto same_sequence = [](const TrieEntry& a, const TrieEntry& b) {
        return a.length == b.length && a.bytes == b.bytes;
    };
    // By sequence, the higher code point first, so that unique keeps it.
    std::sort(entries.begin(), entries.end(), [](const TrieEntry& a, const TrieEntry& b) {
        if (a.length != b.length) return a.length < b.length;
        if (a.bytes != b.bytes) return a.bytes < b.bytes;
        return a.code_point > b.code_point;
    });
    const std::size_t before = entries.size();
    entries.erase(std::unique(entries.begin(), entries.end(), same_sequence), entries.end());
    // Counts the entries removed, so three code points on one sequence count as 2.
    return before - entries.size();
}

std::vector<TableSpec> stateful_tables(const TableSet& made) {
    std::vector<TableSpec> tables = iso2022_tables(made);
    for (TableSpec& t : iscii_tables()) tables.push_back(std::move(t));
    tables.push_back(utf7_table());
    return tables;
}

}  // namespace velmorat::gen
