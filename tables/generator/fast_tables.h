// Derives the fast engine's data from the finished node arrays.
#pragma once

#include <string>
#include <vector>

#include "tables/trie_node.h"

namespace velmorat::gen {

// Writes the derived data of all records (node arrays by record) to `path`.
void write_fast_tables(const std::vector<std::vector<TrieNode>>& tries, const std::string& path);

}  // namespace velmorat::gen
