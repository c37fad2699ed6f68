/*
 * Tests a finished table in two stages: check_entries looks at the entry list, check_nodes at the
 * node array of the trie. Duplicates are found by sorting copies of the keys and comparing
 * neighbours, so the table itself keeps its order. The nodes are walked by index, and a node's
 * range of children is tested against the array size before any child is read.
 */
#include "table_checks.h"

#include <algorithm>
#include <array>
#include <string>

#include "generator_check.h"

namespace velmorat::gen {

void check_entries(const TableSpec& table) {
    const std::string& name = table.label;
    require_count(name, "entries", table.expected_entries, table.entries.size());
    std::vector<std::uint32_t> code_points;
    std::vector<std::array<std::uint8_t, MAX_SEQUENCE_LENGTH + 1>> sequences;  // length, bytes
    code_points.reserve(table.entries.size());
    sequences.reserve(table.entries.size());
    for (const TrieEntry& e : table.entries) {
        require(e.length >= 1 && e.length <= MAX_SEQUENCE_LENGTH, name,
                "sequence length out of range");
        require(e.code_point >= 0x20 && e.code_point <= 0xFFFF, name,
                "code point outside U+0020..U+FFFF: " + std::to_string(e.code_point));
        if (table.question_mark_rule && e.code_point == 0x3F)
            require(e.length == 1 && e.bytes[0] == 0x3F, name, "U+003F from a byte other than 3F");
        code_points.push_back(e.code_point);
        // The key has the length in front of the bytes, so the sequences 41 and 41 00 give keys
        // that start with 1 and 2 and do not count as the same, although unused bytes are zero.
        std::array<std::uint8_t, MAX_SEQUENCE_LENGTH + 1> key{};
        key[0] = e.length;
        std::copy(e.bytes.begin(), e.bytes.end(), key.begin() + 1);
        sequences.push_back(key);
    }
    std::sort(code_points.begin(), code_points.end());
    require(std::adjacent_find(code_points.begin(), code_points.end()) == code_points.end(), name,
            "a code point occurs twice");
    std::sort(sequences.begin(), sequences.end());
    require(std::adjacent_find(sequences.begin(), sequences.end()) == sequences.end(), name,
            "a byte sequence occurs twice");
}

void check_nodes(const TableSpec& table, const std::vector<TrieNode>& nodes) {
    const std::string& name = table.label;
    if (table.expected_nodes != 0) require_count(name, "nodes", table.expected_nodes, nodes.size());
    require(!nodes.empty(), name, "no root");
    const TrieNode& root = nodes[0];
    require(root.byte == ROOT_BYTE && root.depth == 0 && root.value == NO_VALUE &&
                root.parent == 0 && root.fail == 0 && root.first_child == 1,
            name, "root fields");
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        const TrieNode& n = nodes[i];
        // The root is exempt, so the trie of an empty table, a root with no children, passes.
        require(n.child_count > 0 || n.value != NO_VALUE || i == 0, name, "a leaf without value");
        if (i != 0) {
            // As each link leads to a smaller depth, a chain of failure links cannot loop and must
            // end at the root.
            require(n.fail < nodes.size() && nodes[n.fail].depth < n.depth, name,
                    "failure link not shallower");
            if (n.depth == 1) require(n.fail == 0, name, "depth-1 failure link not the root");
        }
        require(n.first_child + n.child_count <= nodes.size(), name, "children out of range");
        for (std::uint32_t c = 0; c < n.child_count; ++c) {
            const TrieNode& child = nodes[n.first_child + c];
            require(child.parent == i && child.depth == n.depth + 1, name, "child links");
            // Strictly rising bytes also rule out two children for the same byte.
            if (c > 0) require(nodes[n.first_child + c - 1].byte < child.byte, name, "child order");
        }
    }
}

}  // namespace velmorat::gen
