#include "platform/platform.h"
#include "engine/trie_node.h"
