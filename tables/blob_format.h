// Layout of the generated table blob, shared by its writer (the generator)
// and its reader (the program).
//
//   BlobHeader
//   BlobRecord[record_count]     where each record's nodes start and how many
//   TrieNode[total]              all node arrays; identical arrays are stored once
#pragma once

#include <cstdint>

namespace velmorat {

constexpr char BLOB_MAGIC[8] = {'V', 'M', 'T', 'R', 'I', 'E', '1', '\0'};

struct BlobHeader {
    char magic[8];
    std::uint32_t record_count;
    std::uint32_t node_count;  // nodes stored in the blob
};

struct BlobRecord {
    std::uint32_t first_node;  // index of the record's root among the stored nodes
    std::uint32_t node_count;
};

static_assert(sizeof(BlobHeader) == 16 && sizeof(BlobRecord) == 8, "blob layout");

}  // namespace velmorat
