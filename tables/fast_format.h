// Layout of the derived data that the fast engine steps with: per record
// either a byte map (tables of one-byte sequences only) or dense transition
// rows for the root and the shallow states, with the trie itself behind them
// for the rare deep states. Derived from the node arrays by the generator.
//
//   FastHeader
//   FastRecord[record_count]
//   std::uint16_t maps[map_count][256]      code point of each byte, 0 for none
//   std::uint32_t rows[row_count][256]      transitions, see below
//   std::uint32_t row_of_node[node_total]   per record's nodes: its row, or NO_ROW
#pragma once

#include <cstdint>

namespace velmorat {

constexpr char FAST_MAGIC[8] = {'V', 'M', 'F', 'A', 'S', 'T', '1', '\0'};

// A transition read in state s on byte b:
//   EMIT | depth << 16 | code point   a character completes; the walk is back at the root
//   DEEP | node                       the walk stands at a node without a row
//   otherwise                         the row of the next state (0 is the root)
constexpr std::uint32_t EMIT = 0x80000000u;
constexpr std::uint32_t DEEP = 0x40000000u;
constexpr std::uint32_t NO_ROW = 0xFFFFFFFFu;

enum FastKind : std::uint32_t { FAST_BYTE_MAP = 0, FAST_ROWS = 1 };

struct FastHeader {
    char magic[8];
    std::uint32_t record_count;
    std::uint32_t map_count;
    std::uint32_t row_count;
    std::uint32_t node_total;
};

struct FastRecord {
    std::uint32_t kind;         // FastKind
    std::uint32_t first;        // FAST_BYTE_MAP: map index; FAST_ROWS: first row
    std::uint32_t row_count;    // FAST_ROWS: rows of the record
    std::uint32_t row_of_node;  // FAST_ROWS: index of the record's node 0 in row_of_node
};

static_assert(sizeof(FastHeader) == 24 && sizeof(FastRecord) == 16, "fast layout");

}  // namespace velmorat
