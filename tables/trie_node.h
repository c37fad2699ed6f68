// The 20-byte node of a decoding trie. Tables are arrays of these, linked by
// 32-bit indices into the same array; index 0 is the root.
#pragma once

#include <cstdint>

namespace velmorat {

#pragma pack(push, 1)
struct TrieNode {
    std::uint8_t byte;          // byte on the edge from the parent; the root holds 0x30
    std::uint8_t depth;         // length of the node's path; root 0
    std::uint16_t child_count;  // 0 to 256
    std::int32_t value;         // code point ending here, or NO_VALUE
    std::uint32_t parent;       // parent's index; root 0
    std::uint32_t fail;         // node of the longest proper suffix path; root 0
    std::uint32_t first_child;  // children occupy first_child .. first_child + child_count - 1
};
#pragma pack(pop)

static_assert(sizeof(TrieNode) == 20, "a trie node is 20 bytes");

constexpr std::int32_t NO_VALUE = -1;
constexpr std::uint8_t ROOT_BYTE = 0x30;

}  // namespace velmorat
