#include "engine/same_lists.h"

#include <cstring>

#include "tables/table_blob.h"

namespace velmorat {

std::vector<int> earlier_with_same_lists(const std::vector<int>& records) {
    std::vector<int> same(records.size(), -1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto nodes = record_trie(records[i]);
        for (std::size_t j = 0; j < i && same[i] < 0; ++j) {
            if (same[j] >= 0) continue;
            const auto other = record_trie(records[j]);
            if (other.size() == nodes.size() &&
                (other.data() == nodes.data() ||
                 std::memcmp(other.data(), nodes.data(), nodes.size_bytes()) == 0))
                same[i] = static_cast<int>(j);
        }
    }
    return same;
}

}  // namespace velmorat
