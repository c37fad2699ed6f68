/*
 * Checks how text decoders are grouped into tasks, over the decoders of every selectable slot.
 * Groups hold indices into the decoder list, so the list and the groups made from it have to be
 * used together. One test counts how often each index occurs and checks the limit and order of the
 * groups, then looks up known encodings to see which share a group.
 */
#include "text/sibling_pages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/encoding_names.h"
#include "engine/stepped_records.h"

namespace velmorat::text {
namespace {

std::vector<TextDecoder> every_decoder() {
    std::array<bool, SLOT_COUNT> selected{};
    selected.fill(true);
    return text_decoders(stepped_records(selected));
}

// Returns the address of the group, so two encodings share a task exactly when their results are
// the same pointer. It points into groups and is valid only while that vector is unchanged; an
// encoding not found gives null.
const std::vector<std::size_t>* group_of(const std::vector<std::vector<std::size_t>>& groups,
                                         const std::vector<TextDecoder>& decoders, int encoding) {
    for (const auto& group : groups)
        for (const std::size_t d : group)
            if (decoders[d].encoding == encoding) return &group;
    return nullptr;
}

TEST(SiblingPages, EveryDecoderRunsOnceAndOnlyPagesAlikeShareATask) {
    const std::vector<TextDecoder> decoders = every_decoder();
    const auto groups = sibling_groups(decoders);
    std::vector<int> runs(decoders.size());
    for (const auto& group : groups) {
        EXPECT_LE(group.size(), SIBLINGS_AT_MOST);
        EXPECT_TRUE(std::is_sorted(group.begin(), group.end()));
        for (const std::size_t d : group) {
            ++runs[d];
            // A decoder without a byte map is allowed only in a group of its own.
            if (group.size() > 1) {
                EXPECT_NE(decoders[d].decoder->byte_map(), nullptr);
            }
        }
    }
    EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](int n) { return n == 1; }));
    // Comparing with > means that sizes may stay equal or fall along the list, never rise.
    EXPECT_TRUE(std::is_sorted(groups.begin(), groups.end(),
                               [](const auto& a, const auto& b) { return a.size() > b.size(); }));
    // One byte apart (the euro sign), and one of another script.
    EXPECT_EQ(group_of(groups, decoders, IBM037), group_of(groups, decoders, IBM01140));
    EXPECT_NE(group_of(groups, decoders, IBM037), group_of(groups, decoders, WINDOWS_1251));
    // Decoders that keep a state stand alone.
    EXPECT_EQ(group_of(groups, decoders, UTF8)->size(), 1u);
    EXPECT_EQ(group_of(groups, decoders, ISO_2022_JP)->size(), 1u);
}

}  // namespace
}  // namespace velmorat::text
