/*
 * Gives typed access to the generated fast blob, which is linked into the program between two
 * symbols. read_fast_blob checks the header and turns its offsets into pointers,
 * embedded_fast_blob does this once for the linked bytes and keeps the result, and fast_table
 * picks one record's tables out of it. The tables are not copied: the pointers lead into the blob,
 * which must outlive them.
 */
#include "tables/fast_tables.h"

#include <cstring>

#include "tables/catalogue.h"
#include "tables/table_blob.h"

extern "C" const unsigned char velmorat_fast_blob[];
extern "C" const unsigned char velmorat_fast_blob_end[];

namespace velmorat {

std::optional<FastBlob> read_fast_blob(const unsigned char* bytes, std::size_t size) {
    FastHeader header;
    if (size < sizeof header) return std::nullopt;
    std::memcpy(&header, bytes, sizeof header);
    if (std::memcmp(header.magic, FAST_MAGIC, sizeof header.magic) != 0) return std::nullopt;
    // The offsets are computed again from the counts, so a header that contradicts itself is
    // refused. The sections follow one another, so comparing `end` with the size covers them all;
    // spare bytes after `end` are accepted.
    if (header.at != fast_sections(header.counts) || header.at.end > size) return std::nullopt;
    const auto at = [&](std::uint64_t offset) { return bytes + offset; };
    FastBlob blob{};
    blob.counts = header.counts;
    blob.records = reinterpret_cast<const FastRecord*>(at(header.at.records));
    blob.maps = reinterpret_cast<const std::uint16_t*>(at(header.at.maps));
    blob.pairs = reinterpret_cast<const std::uint16_t*>(at(header.at.pairs));
    blob.pair_flags = at(header.at.pair_flags);
    blob.pair_roots = reinterpret_cast<const std::uint32_t*>(at(header.at.pair_roots));
    blob.rows = reinterpret_cast<const std::uint32_t*>(at(header.at.rows));
    blob.row_of_node = reinterpret_cast<const std::uint32_t*>(at(header.at.row_of_node));
    return blob;
}

const FastBlob* embedded_fast_blob() {
    static const std::optional<FastBlob> blob = [] {
        auto read =
            read_fast_blob(velmorat_fast_blob,
                           static_cast<std::size_t>(velmorat_fast_blob_end - velmorat_fast_blob));
        // Record numbers index `records` directly, so the count must equal the catalogue's.
        if (read && read->counts.record_count != RECORD_COUNT) read.reset();
        return read;
    }();
    return blob ? &*blob : nullptr;
}

FastTable fast_table(int record) {
    const FastBlob& blob = *embedded_fast_blob();
    const FastRecord& r = blob.records[record];
    constexpr std::size_t ROW = 256;
    // Pointers that belong to the other kinds stay null.
    FastTable t{};
    t.kind = static_cast<FastKind>(r.kind);
    t.trie = record_trie(record).data();
    t.same_lists = static_cast<int>(r.same_lists);
    if (t.kind == FAST_BYTE_MAP) {
        t.map = blob.maps + r.first * ROW;
    } else if (t.kind == FAST_PAIRS) {
        t.pair_root = blob.pair_roots + r.first * ROW;
        t.pairs = blob.pairs + r.first_pair * ROW;
        t.pair_flags = blob.pair_flags + r.first * ROW;
        t.pair_skip = static_cast<PairSkip>(r.pair_skip);
    } else {
        t.rows = blob.rows + r.first * ROW;
        // Counted in nodes, not in rows of 256 entries, hence no ROW factor.
        t.row_of_node = blob.row_of_node + r.row_of_node;
    }
    return t;
}

}  // namespace velmorat
