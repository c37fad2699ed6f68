#include "engine/same_lists.h"

#include "tables/fast_tables.h"

namespace velmorat {

// The tables' build notes, per record, the first record with the same node
// array: comparing the arrays here would read megabytes of tables at every
// start.
std::vector<int> earlier_with_same_lists(const std::vector<int>& records) {
    std::vector<int> first(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) first[i] = fast_table(records[i]).same_lists;
    std::vector<int> same(records.size(), -1);
    for (std::size_t i = 0; i < records.size(); ++i)
        for (std::size_t j = 0; j < i && same[i] < 0; ++j)
            if (same[j] < 0 && first[j] == first[i]) same[i] = static_cast<int>(j);
    return same;
}

}  // namespace velmorat
