// What a family rule hands to the generator for one record: its entry list
// and the figures the finished table must meet.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tables/catalogue.h"
#include "trie_entry.h"

namespace velmorat::gen {

struct TableSpec {
    int record = -1;    // the record the table is for
    std::string label;  // label_of(record), for messages
    EntryList entries;
    std::size_t expected_entries = 0;  // always checked
    std::size_t expected_nodes = 0;    // checked unless 0 (then entries + 1 for one-byte tables
                                       // is the family's own business)
    // The one rule on U+003F (only from the single byte 0x3F) holds for every
    // table except the UTF-16 block tables.
    bool question_mark_rule = true;
};

// How generator messages name a record's table: its short name, or its whole
// name where another record has the same short name.
inline std::string label_of(int record) {
    const CatalogueRow& row = CATALOGUE[record];
    for (const CatalogueRow& other : CATALOGUE)
        if (other.record != record && other.short_name == row.short_name)
            return std::string(row.short_name) + "," + std::string(row.full_name);
    return std::string(row.short_name);
}

// Tables already made, by record, so that a later family can build on an
// earlier one's entry lists (the Taiwan pages on big5, ISO 2022 on the
// double-byte pages).
using TableSet = std::array<std::optional<TableSpec>, RECORD_COUNT>;

}  // namespace velmorat::gen
