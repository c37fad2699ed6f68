#include "tables/fast_tables.h"

#include "tables/table_blob.h"

extern "C" const unsigned char velmorat_fast_blob[];

namespace velmorat {

FastTable fast_table(int record) {
    const auto& header = *reinterpret_cast<const FastHeader*>(velmorat_fast_blob);
    const auto* records =
        reinterpret_cast<const FastRecord*>(velmorat_fast_blob + sizeof(FastHeader));
    const unsigned char* maps_at =
        velmorat_fast_blob + sizeof(FastHeader) + header.record_count * sizeof(FastRecord);
    const auto* maps = reinterpret_cast<const std::uint16_t*>(maps_at);
    const std::uint16_t* pairs = maps + static_cast<std::size_t>(header.map_count) * 256;
    const auto* pair_flags = reinterpret_cast<const std::uint8_t*>(
        pairs + static_cast<std::size_t>(header.pair_count) * 256);
    const unsigned char* wide_at =
        pair_flags + static_cast<std::size_t>(header.pair_root_count) * 256;
    wide_at += (4 - (wide_at - velmorat_fast_blob) % 4) % 4;
    const auto* pair_roots = reinterpret_cast<const std::uint32_t*>(wide_at);
    const std::uint32_t* rows = pair_roots + static_cast<std::size_t>(header.pair_root_count) * 256;
    const auto* row_of_node = rows + static_cast<std::size_t>(header.row_count) * 256;

    const FastRecord& r = records[record];
    FastTable t{};
    t.kind = static_cast<FastKind>(r.kind);
    t.trie = record_trie(record).data();
    if (t.kind == FAST_BYTE_MAP) {
        t.map = maps + static_cast<std::size_t>(r.first) * 256;
    } else if (t.kind == FAST_PAIRS) {
        t.pair_root = pair_roots + static_cast<std::size_t>(r.first) * 256;
        t.pairs = pairs + static_cast<std::size_t>(r.first_pair) * 256;
        t.pair_flags = pair_flags + static_cast<std::size_t>(r.first) * 256;
        t.pair_skip = static_cast<PairSkip>(r.pair_skip);
    } else {
        t.rows = rows + static_cast<std::size_t>(r.first) * 256;
        t.row_of_node = row_of_node + r.row_of_node;
    }
    return t;
}

}  // namespace velmorat
