#include "build_trie.h"
#include "tables/trie_node.h"
#include "engine/run_rules.h"
