// How the text engine shares the reading of a batch among its threads: each
// task reads with several decoders a slice at a time in turn, so that the
// judge still holds its verdicts on a slice's stretches when the next
// decoder reads the same bytes (the ASCII of every ASCII-compatible page,
// everything of sibling pages). Fewer tasks share more; more balance better.
#pragma once

#include <cstddef>
#include <vector>

namespace velmorat::text {

// The sibling groups (sibling_groups(), largest first) packed whole into at
// most `tasks` tasks of about as many decoders each; each task's decoders in
// ascending order.
std::vector<std::vector<std::size_t>> decoder_tasks(
    const std::vector<std::vector<std::size_t>>& groups, std::size_t tasks);

}  // namespace velmorat::text
