#include "build_trie.h"
#include "tables/trie_node.h"
#include "platform/platform.h"
