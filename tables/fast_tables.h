// Read-only view of the fast engine's embedded data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "tables/fast_format.h"
#include "tables/trie_node.h"

namespace velmorat {

// The sections of one fast blob.
struct FastBlob {
    FastCounts counts;
    const FastRecord* records;
    const std::uint16_t* maps;
    const std::uint16_t* pairs;
    const std::uint8_t* pair_flags;
    const std::uint32_t* pair_roots;
    const std::uint32_t* rows;
    const std::uint32_t* row_of_node;
};

// The blob of `size` bytes at `bytes` (aligned as the embedded one is), read
// through its header. Nothing when the magic is not FAST_MAGIC (data of
// another layout) or the sections do not lie where fast_sections puts them,
// inside the blob.
std::optional<FastBlob> read_fast_blob(const unsigned char* bytes, std::size_t size);

// The fast tables built into the program, read once; nullptr when they
// cannot be read or do not cover every record, and then fast_table() cannot
// be used.
const FastBlob* embedded_fast_blob();

// One record's data.
struct FastTable {
    FastKind kind;
    const std::uint16_t* map;          // FAST_BYTE_MAP: code point of each byte, 0 for none
    const std::uint32_t* pair_root;    // FAST_PAIRS: one-byte transition, lead number, or 0
    const std::uint16_t* pairs;        // FAST_PAIRS: row of lead number n at (n - 1) * 256
    const std::uint8_t* pair_flags;    // FAST_PAIRS: PAIR_LEAD, PAIR_STOP of each byte
    PairSkip pair_skip;                // FAST_PAIRS
    const std::uint32_t* rows;         // FAST_ROWS: row r is rows[r * 256 .. r * 256 + 255]
    const std::uint32_t* row_of_node;  // FAST_ROWS: a node's row, or NO_ROW
    const TrieNode* trie;              // the record's node array
    int same_lists;                    // the first record with the same node array
};

// Of the embedded tables.
FastTable fast_table(int record);

}  // namespace velmorat
