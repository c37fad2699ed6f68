// Checks that hold for every table, whatever its family: the entry rules and
// the shape of the node array.
#pragma once

#include <vector>

#include "table_spec.h"
#include "tables/trie_node.h"

namespace velmorat::gen {

// Entry count, code point range, no sequence or code point twice, U+003F only
// from the single byte 0x3F.
void check_entries(const TableSpec& table);

// Node count (when the family gives one) and the invariants of every trie.
void check_nodes(const TableSpec& table, const std::vector<TrieNode>& nodes);

}  // namespace velmorat::gen
