#include "engine/walk_bounds.h"

#include <algorithm>
#include <vector>

#include "tables/catalogue.h"
#include "tables/fast_format.h"
#include "tables/fast_tables.h"
#include "tables/table_blob.h"

namespace velmorat {
namespace {

struct Bounds {
    FastKind kind;
    std::uint32_t rows;  // FAST_PAIRS: the highest lead number; FAST_ROWS: rows
    std::size_t nodes;   // of the record's trie
};

Bounds bounds_of(int record) {
    const FastTable t = fast_table(record);
    Bounds b{t.kind, 0, record_trie(record).size()};
    if (t.kind == FAST_PAIRS) {
        // The row is a lead byte's number, or 0 at the root.
        for (int byte = 0; byte < 256; ++byte)
            if (t.pair_flags[byte] & PAIR_LEAD) b.rows = std::max(b.rows, t.pair_root[byte]);
    } else if (t.kind == FAST_ROWS) {
        for (std::size_t n = 0; n < b.nodes; ++n)
            if (t.row_of_node[n] != NO_ROW) b.rows = std::max(b.rows, t.row_of_node[n] + 1);
    }
    return b;
}

}  // namespace

bool walk_in_bounds(int record, const LaneState& s) {
    if (record < 0 || record >= RECORD_COUNT || s.run.length > RUN_CAPACITY) return false;
    static const std::vector<Bounds> all = [] {
        std::vector<Bounds> v;
        for (int r = 0; r < RECORD_COUNT; ++r) v.push_back(bounds_of(r));
        return v;
    }();
    const Bounds& b = all[static_cast<std::size_t>(record)];
    switch (b.kind) {
        case FAST_BYTE_MAP:
            return s.row == 0 && s.node == 0 && !s.deep;
        case FAST_PAIRS:
            return s.row <= b.rows && s.node == 0 && !s.deep;
        case FAST_ROWS:
            // (Off the deep walk the node is the last one it stood at.)
            return s.deep ? s.node < b.nodes
                          : s.row < b.rows && s.node < std::max<std::size_t>(b.nodes, 1);
    }
    return false;
}

}  // namespace velmorat
