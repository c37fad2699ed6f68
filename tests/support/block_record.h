// Blocks carried through a block sink as they are, for tests that check what
// an engine hands out rather than how it looks: a recording sink's
// format_block appends a block record, its write_formatted reads them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/run_text.h"

namespace velmorat::test {

struct BlockRecord {
    int record;
    std::u16string text;
    std::uint64_t first_byte, last_byte;
    bool operator==(const BlockRecord&) const = default;
};

void append_block_record(std::string& out, const RunText& run);
// Every record in bytes made by append_block_record, in order.
std::vector<BlockRecord> read_block_records(const char* bytes, std::size_t size);

}  // namespace velmorat::test
