/*
 * Checks how decoder_tasks shares groups of indices among tasks without splitting a group or
 * returning an empty task.
 */
#include "text/decoder_tasks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmorat::text {
namespace {

TEST(DecoderTasks, PackGroupsWholeAndEvenly) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::size_t>> groups;  // largest first
        std::size_t tasks;
        std::vector<std::vector<std::size_t>> expected;
    };
    // In the siblings case {3} joins {0, 2}, the smaller load, making three each. On equal loads
    // the earlier task is filled first, and indices within a task ascend.
    const std::vector<Case> cases = {
        {"one task for all", {{0, 3}, {1}, {2}}, 1, {{0, 1, 2, 3}}},
        {"siblings stay together", {{1, 4, 5}, {0, 2}, {3}}, 2, {{1, 4, 5}, {0, 2, 3}}},
        {"more tasks than groups", {{0}, {1}}, 8, {{0}, {1}}},
        {"evenly", {{0}, {1}, {2}, {3}, {4}}, 2, {{0, 2, 4}, {1, 3}}},
        {"nothing to read", {}, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decoder_tasks(c.groups, c.tasks), c.expected);
    }
}

}  // namespace
}  // namespace velmorat::text
