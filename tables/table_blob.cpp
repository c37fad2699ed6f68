/*
 * Locates a record's trie inside the embedded blob, without copying. The blob holds a header, then
 * record_count records, then one node array, from which each record takes a slice by first node
 * and count.
 */
#include "tables/table_blob.h"

#include <cstring>

#include "tables/blob_format.h"

extern "C" const unsigned char velmorat_table_blob[];

namespace velmorat {
namespace {

const BlobHeader& header() { return *reinterpret_cast<const BlobHeader*>(velmorat_table_blob); }

const BlobRecord* records() {
    return reinterpret_cast<const BlobRecord*>(velmorat_table_blob + sizeof(BlobHeader));
}

const TrieNode* stored_nodes() {
    return reinterpret_cast<const TrieNode*>(velmorat_table_blob + sizeof(BlobHeader) +
                                             header().record_count * sizeof(BlobRecord));
}

}  // namespace

// record must lie in 0 .. record_count - 1.
std::span<const TrieNode> record_trie(int record) {
    const BlobRecord& r = records()[record];
    return {stored_nodes() + r.first_node, r.node_count};
}

}  // namespace velmorat
