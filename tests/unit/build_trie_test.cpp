/*
 * Checks the trie that build_trie makes from byte sequences and their values: field by field on
 * five entries, for an empty list, and by node count alone on the generated Unicode tables. Nodes
 * refer to each other by index in the returned vector, with the root at 0, so the first test pins
 * the numbering as well as the shape.
 */
#include "build_trie.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "families.h"

namespace velmorat::gen {
namespace {

// A value of -1 marks a node where no entry ends. A node without children still has a first_child,
// the index its children would have started at.
struct ExpectedNode {
    std::uint8_t byte, depth;
    std::uint16_t child_count;
    std::int32_t value;
    std::uint32_t parent, fail, first_child;
};

// The worked example: a three-byte path is numbered before the two-byte paths
// of a later sibling.
TEST(BuildTrie, WorkedExampleHasEveryField) {
    // The entries are out of byte order, while siblings are expected in ascending order.
    const EntryList entries = {make_entry({0x43, 0x42}, 0xC3), make_entry({0x41}, 0x41),
                               make_entry({0x42, 0x42, 0x41}, 0xC1), make_entry({0x42, 0x41}, 0xC0),
                               make_entry({0x43, 0x41}, 0xC2)};
    // Node 6 (42 42 41) fails to node 4 (42 41), its longest proper suffix that is also a path.
    const std::vector<ExpectedNode> expected = {
        {0x30, 0, 3, -1, 0, 0, 1},   {0x41, 1, 0, 0x41, 0, 0, 4}, {0x42, 1, 2, -1, 0, 0, 4},
        {0x43, 1, 2, -1, 0, 0, 7},   {0x41, 2, 0, 0xC0, 2, 1, 6}, {0x42, 2, 1, -1, 2, 2, 6},
        {0x41, 3, 0, 0xC1, 5, 4, 7}, {0x41, 2, 0, 0xC2, 3, 1, 9}, {0x42, 2, 0, 0xC3, 3, 2, 9},
    };
    const auto nodes = build_trie(entries);
    ASSERT_EQ(nodes.size(), expected.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        EXPECT_EQ(nodes[i].byte, expected[i].byte);
        EXPECT_EQ(nodes[i].depth, expected[i].depth);
        EXPECT_EQ(nodes[i].child_count, expected[i].child_count);
        EXPECT_EQ(nodes[i].value, expected[i].value);
        EXPECT_EQ(nodes[i].parent, expected[i].parent);
        EXPECT_EQ(nodes[i].fail, expected[i].fail);
        EXPECT_EQ(nodes[i].first_child, expected[i].first_child);
    }
}

TEST(BuildTrie, EmptyListGivesABareRoot) {
    const auto nodes = build_trie({});
    ASSERT_EQ(nodes.size(), 1u);
    // One past the only node, as for any childless last node.
    EXPECT_EQ(nodes[0].first_child, 1u);
    EXPECT_EQ(nodes[0].child_count, 0);
}

}  // namespace
}  // namespace velmorat::gen

namespace velmorat::gen {
namespace {

// Node counts of generated tables follow from the numbering alone: 1 + first
// bytes + entries for two-byte tables, more for UTF-8's three-byte paths.
TEST(BuildTrie, UnicodeTablesHaveTheirNodeCounts) {
    // With 96 characters under one high byte, ULE01 has 1 + 96 + 96 = 193 nodes and UBE01 1 + 1 +
    // 96 = 98.
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"utf-8", 64463}, {"ULE01", 193},   {"UBE01", 98},   {"ULE03", 353},
        {"UBE49", 11326}, {"ULE51", 29045}, {"ULE50", 1041}, {"UBE50", 789}};
    const auto tables = unicode_tables();
    for (const auto& [label, nodes] : expected) {
        const auto it = std::find_if(tables.begin(), tables.end(),
                                     [&](const TableSpec& t) { return t.label == label; });
        ASSERT_NE(it, tables.end()) << label;
        EXPECT_EQ(build_trie(it->entries).size(), nodes) << label;
    }
}

}  // namespace
}  // namespace velmorat::gen
