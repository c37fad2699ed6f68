// Read-only view of the embedded decoding tables.
#pragma once

#include <cstdint>
#include <span>

#include "tables/trie_node.h"

namespace velmorat {

constexpr int RECORD_COUNT = 236;

// The node array of one record (0..235); index 0 is the root.
std::span<const TrieNode> record_trie(int record);

}  // namespace velmorat
