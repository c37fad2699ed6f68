// Turns one encoding's entry list into its node array. The result depends only
// on the set of entries, not on their order.
#pragma once

#include <vector>

#include "tables/trie_node.h"
#include "trie_entry.h"

namespace velmorat::gen {

std::vector<TrieNode> build_trie(const EntryList& entries);

}  // namespace velmorat::gen
