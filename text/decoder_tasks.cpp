/*
 * Spreads whole groups over the tasks greedily, by count of decoders.
 */
#include "text/decoder_tasks.h"

#include <algorithm>

namespace velmorat::text {

std::vector<std::vector<std::size_t>> decoder_tasks(
    const std::vector<std::vector<std::size_t>>& groups, std::size_t tasks) {
    // At least one task is made, so that min_element has something to return; without groups it
    // stays empty and is erased below.
    std::vector<std::vector<std::size_t>> out(
        std::max<std::size_t>(1, std::min(tasks, groups.size())));
    // Largest first, each into the task with the fewest decoders so far.
    for (const std::vector<std::size_t>& group : groups) {
        // A tie goes to the earlier task: groups of 5, 3, 2 and 2 in two tasks give 7 and 5.
        auto fewest = std::min_element(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return a.size() < b.size();
        });
        fewest->insert(fewest->end(), group.begin(), group.end());
    }
    for (std::vector<std::size_t>& task : out) std::sort(task.begin(), task.end());
    std::erase_if(out, [](const auto& task) { return task.empty(); });
    return out;
}

}  // namespace velmorat::text
