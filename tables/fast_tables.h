// Read-only view of the fast engine's embedded data for one record.
#pragma once

#include <cstdint>

#include "tables/fast_format.h"
#include "tables/trie_node.h"

namespace velmorat {

struct FastTable {
    FastKind kind;
    const std::uint16_t* map;          // FAST_BYTE_MAP: code point of each byte, 0 for none
    const std::uint32_t* pair_root;    // FAST_PAIRS: EMIT | code point, lead number + 1, or 0
    const std::uint16_t* pairs;        // FAST_PAIRS: row of lead number n at (n - 1) * 256
    const std::uint8_t* pair_flags;    // FAST_PAIRS: PAIR_LEAD, PAIR_STOP of each byte
    PairSkip pair_skip;                // FAST_PAIRS
    const std::uint32_t* rows;         // FAST_ROWS: row r is rows[r * 256 .. r * 256 + 255]
    const std::uint32_t* row_of_node;  // FAST_ROWS: a node's row, or NO_ROW
    const TrieNode* trie;              // the record's node array
};

FastTable fast_table(int record);

}  // namespace velmorat
