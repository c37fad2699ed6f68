/*
 * Builds a node array in three passes: the entries grow a tree of owned nodes, the tree is
 * flattened so that siblings lie side by side, and failure links are set over the flat array. The
 * order matters, because the links are found through the child blocks that the flattening lays
 * down. Node 0 is the root throughout, and a failure link of 0 means starting afresh.
 */
#include "build_trie.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace velmorat::gen {
namespace {

// The trie while it is built: each node owns its children, kept sorted by byte.
struct BuildNode {
    std::uint8_t byte = ROOT_BYTE;
    std::int32_t value = NO_VALUE;
    std::vector<std::unique_ptr<BuildNode>> children;
    std::uint32_t index = 0;

    BuildNode* child(std::uint8_t b) {
        auto it = std::lower_bound(children.begin(), children.end(), b,
                                   [](const auto& c, std::uint8_t x) { return c->byte < x; });
        if (it != children.end() && (*it)->byte == b) return it->get();
        return nullptr;
    }
    // Inserting at the lower bound keeps the children sorted, which makes the array independent of
    // entry order. The vector holds owning pointers, so a node's address survives the insertion of
    // siblings.
    BuildNode* child_or_new(std::uint8_t b) {
        auto it = std::lower_bound(children.begin(), children.end(), b,
                                   [](const auto& c, std::uint8_t x) { return c->byte < x; });
        if (it != children.end() && (*it)->byte == b) return it->get();
        auto node = std::make_unique<BuildNode>();
        node->byte = b;
        return children.insert(it, std::move(node))->get();
    }
};

// Pre-order walk that hands out each node's children as one block; after a
// node's block, the blocks of everything below it come before its next
// sibling's block.
void number_children(BuildNode& node, std::vector<TrieNode>& out, std::uint32_t& counter) {
    // Nodes are reached by index because push_back may move the array. On entry `counter` equals
    // out.size(). For the sequences 41, 81 40 and 81 41, the root's block is nodes 1 and 2, and
    // node 2's block is nodes 3 and 4.
    out[node.index].first_child = counter;
    out[node.index].child_count = static_cast<std::uint16_t>(node.children.size());
    const auto depth = static_cast<std::uint8_t>(out[node.index].depth + 1);
    // The whole block is written before any descent; otherwise grandchildren would land between
    // siblings and first_child plus child_count would no longer describe them.
    for (auto& child : node.children) {
        child->index = counter++;
        TrieNode t{};
        t.byte = child->byte;
        t.depth = depth;
        t.value = child->value;
        t.parent = node.index;
        out.push_back(t);
    }
    for (auto& child : node.children) number_children(*child, out, counter);
}

// Classic breadth-first failure links over the finished array.
void set_failure_links(std::vector<TrieNode>& nodes) {
    auto find_child = [&](std::uint32_t n, std::uint8_t b) -> std::int64_t {
        const TrieNode& p = nodes[n];
        for (std::uint32_t i = p.first_child; i < p.first_child + p.child_count; ++i)
            if (nodes[i].byte == b) return i;
        return -1;
    };
    std::vector<std::uint32_t> queue;
    queue.reserve(nodes.size());
    queue.push_back(0);
    // Nodes are handled in order of depth, so the links of the parent and of all shallower nodes
    // are already final.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t u = queue[head];
        const TrieNode parent = nodes[u];
        for (std::uint32_t v = parent.first_child; v < parent.first_child + parent.child_count;
             ++v) {
            queue.push_back(v);
            // Searching from the root here would find the node itself and make its link a loop.
            if (u == 0) {
                nodes[v].fail = 0;
                continue;
            }
            const std::uint8_t b = nodes[v].byte;
            std::uint32_t f = parent.fail;
            std::int64_t hit = find_child(f, b);
            // Tries ever shorter endings of the sequence until one can be continued by b. With 81
            // 82 30 and 82 40, node 81 82 links to node 82, so the input 81 82 40 still completes
            // 82 40.
            while (f != 0 && hit < 0) {
                f = nodes[f].fail;
                hit = find_child(f, b);
            }
            nodes[v].fail = hit < 0 ? 0 : static_cast<std::uint32_t>(hit);
        }
    }
}

}  // namespace

std::vector<TrieNode> build_trie(const EntryList& entries) {
    BuildNode root;
    for (const TrieEntry& e : entries) {
        BuildNode* node = &root;
        for (std::size_t i = 0; i < e.length; ++i) node = node->child_or_new(e.bytes[i]);
        // A sequence given twice keeps the later code point.
        node->value = static_cast<std::int32_t>(e.code_point);
    }
    std::vector<TrieNode> nodes;
    nodes.push_back(TrieNode{ROOT_BYTE, 0, 0, NO_VALUE, 0, 0, 1});
    std::uint32_t counter = 1;
    number_children(root, nodes, counter);
    set_failure_links(nodes);
    return nodes;
}

}  // namespace velmorat::gen
