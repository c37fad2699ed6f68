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
    const unsigned char* rows_at = maps_at + header.map_count * 256 * sizeof(std::uint16_t);
    rows_at += (4 - (rows_at - velmorat_fast_blob) % 4) % 4;
    const auto* maps = reinterpret_cast<const std::uint16_t*>(maps_at);
    const auto* rows = reinterpret_cast<const std::uint32_t*>(rows_at);
    const auto* row_of_node = rows + static_cast<std::size_t>(header.row_count) * 256;

    const FastRecord& r = records[record];
    FastTable t{};
    t.kind = static_cast<FastKind>(r.kind);
    t.trie = record_trie(record).data();
    if (t.kind == FAST_BYTE_MAP) {
        t.map = maps + static_cast<std::size_t>(r.first) * 256;
    } else {
        t.rows = rows + static_cast<std::size_t>(r.first) * 256;
        t.row_of_node = row_of_node + r.row_of_node;
    }
    return t;
}

}  // namespace velmorat
