// The escape-sequence and stateful tables (ISO 2022, HZ, ISCII, UTF-7). The
// trie keeps no shift state, so each entry is the whole byte sequence that
// writes one character on its own from the initial state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "table_spec.h"

namespace velmorat::gen {

// Figures a finished stateful table must meet.
struct StatefulFacts {
    int record;
    std::size_t entries;
    std::size_t nodes;
    std::size_t longest;  // longest byte sequence of any entry

    std::string label() const { return label_of(record); }
};

// One byte sequence and the code point its entry must hold. (Named apart from
// the double-byte CheckValue: two records of one name in one namespace are
// one type to the linker, and their vectors would share code.)
struct SequenceCheck {
    std::vector<std::uint8_t> bytes;
    std::uint32_t code_point;
};

void require_check_values(const std::string& label, const EntryList& entries,
                          const std::vector<SequenceCheck>& values);

// Names the table after its facts, sets the entry and node figures the
// framework checks, and checks the longest sequence here.
TableSpec finish_stateful_table(const StatefulFacts& facts, EntryList entries);

// Where two code points would get one byte sequence, the higher code point
// keeps it and the lower one has no entry. Returns how many sequences were
// shared.
std::size_t keep_higher_on_shared_sequence(EntryList& entries);

TableSpec utf7_table();
std::vector<TableSpec> iscii_tables();
// Built from the finished lists of EUC-JP, x-cp20936 and x-cp20949; ISO 2022
// Traditional Chinese from CNS 11643 and checked entry by entry against
// x-Chinese_CNS. All four must be in `made`.
std::vector<TableSpec> iso2022_tables(const TableSet& made);

// The entries of ISO 2022 Traditional Chinese, made from CNS 11643 (glibc
// EUC-TW) and the cells that the x-Chinese_CNS code page holds otherwise.
EntryList iso2022_tw_entries();

}  // namespace velmorat::gen
