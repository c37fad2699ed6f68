// Layout of the derived data that the fast engine steps with, shared by its
// writer (the generator) and its reader (the program). Per record one of
// three forms, derived from the node arrays by the generator:
// - a byte map, for tables of one-byte sequences only;
// - pairs, for tables of one- and two-byte sequences whose walk only ever
//   stands at the root or after a lead byte: a root row and a row of code
//   points per lead byte;
// - dense transition rows for the root and the shallow states, with the trie
//   itself behind them for the rare deep states.
//
// The blob's sections, in this order (fast_sections gives their offsets):
//   FastHeader
//   FastRecord records[record_count]
//   std::uint16_t maps[map_count][256]        code point of each byte, 0 for none
//   std::uint16_t pairs[pair_count][256]      code point after a lead byte, 0 for none
//   std::uint8_t  pair_flags[pair_root_count][256]   PAIR_LEAD, PAIR_STOP of each byte
//   std::uint32_t pair_roots[pair_root_count][256]   one-byte transition, lead number, or 0
//   std::uint32_t rows[row_count][256]        transitions
//   std::uint32_t row_of_node[node_total]     per record's nodes: its row, or NO_ROW
#pragma once

#include <cstdint>

namespace velmorat {

constexpr char FAST_MAGIC[8] = {'V', 'M', 'F', 'A', 'S', 'T', '3', '\0'};

// A transition read in state s on byte b, 32 bits:
//   EMIT | depth << 16 | code point   a character completes; the walk is back at the root
//   DEEP | node                       the walk stands at a node without a row
//   otherwise                         the row of the next state (0 is the root)
constexpr std::uint32_t EMIT = 0x80000000u;
constexpr std::uint32_t DEEP = 0x40000000u;
constexpr std::uint32_t NO_ROW = 0xFFFFFFFFu;

constexpr std::uint32_t emit_transition(std::uint32_t depth, std::uint32_t code_point) {
    return EMIT | depth << 16 | code_point;
}
constexpr std::uint32_t deep_transition(std::uint32_t node) { return DEEP | node; }

constexpr bool is_row_transition(std::uint32_t t) { return t < DEEP; }
constexpr bool is_emit_transition(std::uint32_t t) { return (t & EMIT) != 0; }
constexpr std::uint32_t emitted_depth(std::uint32_t t) { return (t >> 16) & 0xFF; }
constexpr char16_t emitted_char(std::uint32_t t) { return static_cast<char16_t>(t & 0xFFFF); }
constexpr std::uint32_t deep_node(std::uint32_t t) { return t & ~DEEP; }
// A character of one byte completes.
constexpr bool emits_one_byte(std::uint32_t t) {
    return (t & 0xFFFF0000u) == emit_transition(1, 0);
}

// Byte flags of a pair table: the byte is a lead byte; the byte can complete
// a character (a one-byte entry, or a byte that follows some lead byte).
constexpr std::uint8_t PAIR_LEAD = 1;
constexpr std::uint8_t PAIR_STOP = 2;

// How the walk of a pair table may skip bytes that cannot change anything.
enum PairSkip : std::uint32_t {
    SKIP_NONE = 0,
    // Few lead bytes and no one-byte entries: at the root, bytes up to the
    // next lead byte leave the walk there.
    SKIP_TO_LEAD = 1,
    // Few bytes complete a character and no one-byte entries: up to the next
    // such byte nothing is emitted, and the walk there only depends on the
    // lead bytes at the end of the stretch (each two of them are dropped).
    SKIP_TO_STOP = 2,
};

enum FastKind : std::uint32_t { FAST_BYTE_MAP = 0, FAST_PAIRS = 1, FAST_ROWS = 2 };

struct FastRecord {
    std::uint32_t kind;         // FastKind
    std::uint32_t first;        // map index, pair root index or first row
    std::uint32_t first_pair;   // FAST_PAIRS: the row of lead number 1
    std::uint32_t row_of_node;  // FAST_ROWS: index of the record's node 0 in row_of_node
    std::uint32_t pair_skip;    // FAST_PAIRS: PairSkip
    // The first record whose node array is the same as this one's (itself
    // when none before it is): such records decode every input alike.
    std::uint32_t same_lists;
};

// How many of each: records, and 256-entry rows of each section.
struct FastCounts {
    std::uint32_t record_count;
    std::uint32_t map_count;
    std::uint32_t pair_count;
    std::uint32_t pair_root_count;
    std::uint32_t row_count;
    std::uint32_t node_total;  // entries of row_of_node
};

// Byte offsets of the sections from the start of the blob; `end` is its size.
struct FastSections {
    std::uint64_t records, maps, pairs, pair_flags, pair_roots, rows, row_of_node, end;
    bool operator==(const FastSections&) const = default;
};

struct FastHeader {
    char magic[8];
    FastCounts counts;
    FastSections at;
};

static_assert(sizeof(FastHeader) == 96 && sizeof(FastRecord) == 24, "fast layout");

// Where the sections lie for these counts: one after the other, the 32-bit
// ones aligned.
constexpr FastSections fast_sections(const FastCounts& c) {
    constexpr std::uint64_t ROW = 256;
    FastSections s{};
    s.records = sizeof(FastHeader);
    s.maps = s.records + std::uint64_t{c.record_count} * sizeof(FastRecord);
    s.pairs = s.maps + c.map_count * ROW * sizeof(std::uint16_t);
    s.pair_flags = s.pairs + c.pair_count * ROW * sizeof(std::uint16_t);
    s.pair_roots = (s.pair_flags + c.pair_root_count * ROW + 3) / 4 * 4;
    s.rows = s.pair_roots + c.pair_root_count * ROW * sizeof(std::uint32_t);
    s.row_of_node = s.rows + c.row_count * ROW * sizeof(std::uint32_t);
    s.end = s.row_of_node + std::uint64_t{c.node_total} * sizeof(std::uint32_t);
    return s;
}

}  // namespace velmorat
