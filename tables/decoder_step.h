// One byte through one encoding's trie.
#pragma once

#include <cstdint>

#include "tables/trie_node.h"

namespace velmorat {

// A character completed by a byte: depth is its byte-sequence length (0 when
// the byte completed nothing).
struct Decoded {
    std::uint32_t depth = 0;
    std::uint32_t code_point = 0;
};

// Moves the walk at `current` by byte b. The byte is tried at the current node
// and then along its failure chain down to the root itself: a byte that breaks
// a sequence may begin the next one, so no first letter is lost after a stray
// lead byte and a two-byte walk falls into step with the text. On a completed
// character the walk returns to the root.
inline Decoded decoder_step(const TrieNode* trie, std::uint32_t& current, std::uint8_t b) {
    std::uint32_t cur = current;
    for (;;) {
        const TrieNode& node = trie[cur];
        const std::uint32_t end = node.first_child + node.child_count;
        for (std::uint32_t i = node.first_child; i < end; ++i) {
            if (trie[i].byte != b) continue;
            if (trie[i].value != NO_VALUE) {
                current = 0;
                return {trie[i].depth, static_cast<std::uint32_t>(trie[i].value)};
            }
            current = i;
            return {};
        }
        if (cur == 0) {
            current = 0;
            return {};
        }
        cur = node.fail;
    }
}

}  // namespace velmorat
