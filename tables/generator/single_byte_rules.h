// What every one-byte table has in common: a character (or none) for each
// byte, the listed changes to a published base, the one entry filter, and the
// control entries that all EBCDIC pages share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "trie_entry.h"

namespace velmorat::gen {

// A byte without a character.
constexpr std::uint32_t NO_CHAR = 0xFFFFFFFF;

// Entry totals of the one-byte families, checked on the sum of their lists.
constexpr std::size_t SINGLE_BYTE_TOTAL_ENTRIES = 18477;  // the 86 tables with a published base
constexpr std::size_t FULL_GRID_TOTAL_ENTRIES = 2397;     // the ten given cell by cell
constexpr std::size_t ALL_ONE_BYTE_PAGES_ENTRIES = 20874;
static_assert(SINGLE_BYTE_TOTAL_ENTRIES + FULL_GRID_TOTAL_ENTRIES == ALL_ONE_BYTE_PAGES_ENTRIES);

// The character of each byte 0x00..0xFF, or NO_CHAR.
using ByteMap = std::array<std::uint32_t, 256>;

ByteMap empty_byte_map();

// Reads a one-byte mapping file (mappings/<name>.txt); a sequence that is not
// one byte, or a byte given twice, stops the build.
ByteMap read_byte_map(const std::string& name);

// One changed byte: the base must hold `from`, and the table holds `to`.
struct ByteChange {
    std::uint8_t byte;
    std::uint32_t from;
    std::uint32_t to;
};

struct ByteSpan {
    std::uint8_t first, last;
};

using Changes = std::vector<ByteChange>;

// A byte 0x80..0x9F that the base leaves open decodes as the C1 control of
// the same value.
Changes c1_fill(std::initializer_list<ByteSpan> spans);

// The bytes of the spans, in ascending order, each holding `from` in the
// base, map to consecutive code points from `first_to` on.
Changes consecutive(std::initializer_list<ByteSpan> spans, std::uint32_t from,
                    std::uint32_t first_to);

// A change that replaces the base's character with one byte: the base holds
// `from` (a character or NO_CHAR).
Changes one(std::uint8_t byte, std::uint32_t from, std::uint32_t to);

// Concatenates groups of changes.
Changes changes(std::initializer_list<Changes> groups);

// Applies the changes; a base that does not hold a change's `from` is a base
// of another edition and stops the build.
void apply_changes(const std::string& table, ByteMap& map, const Changes& changes);

// The entry filter: a byte gives an entry unless it has no character, its
// character is a C0 control, or its character is U+003F and the byte is not
// 0x3F. The entries come in ascending byte order.
EntryList one_byte_entries(const ByteMap& map);

// The character that a list of entries gives to one byte, or NO_CHAR.
std::uint32_t entry_of(const EntryList& entries, std::uint8_t byte);

// Stops the build unless the one-byte entry for `byte` is `expected`.
void require_entry(const std::string& table, const EntryList& entries, std::uint8_t byte,
                   std::uint32_t expected);

// The 33 control entries of every EBCDIC page (0x00..0x3F and 0xFF); the
// other bytes below 0x40 are C0 controls and give no entry.
const std::vector<ByteChange>& ebcdic_control_entries();

// Stops the build unless the bytes 0x00..0x3F and 0xFF hold exactly the
// EBCDIC control entries.
void require_ebcdic_controls(const std::string& table, const EntryList& entries);

}  // namespace velmorat::gen
