// Read-only view of the embedded decoding tables.
#pragma once

#include <cstdint>
#include <span>

#include "tables/trie_node.h"

namespace velmorat {

// The node array of one record; index 0 is the root.
std::span<const TrieNode> record_trie(int record);

}  // namespace velmorat
