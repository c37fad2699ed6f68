/*
 * Lays records end to end as a fixed header plus raw UTF-16 units in host byte order, so the count
 * in each header is what leads the reader to the next.
 */
#include "block_record.h"

#include <cstring>

namespace velmorat::test {
namespace {

struct Head {
    std::int32_t record;
    std::uint32_t count;
    std::uint64_t first_byte, last_byte;
};

}  // namespace

void append_block_record(std::string& out, const RunText& run) {
    const Head head{run.record, static_cast<std::uint32_t>(run.count), run.first_byte,
                    run.last_byte};
    out.append(reinterpret_cast<const char*>(&head), sizeof head);
    out.append(reinterpret_cast<const char*>(run.chars), run.count * sizeof(char16_t));
}

std::vector<BlockRecord> read_block_records(const char* bytes, std::size_t size) {
    std::vector<BlockRecord> records;
    std::size_t at = 0;
    while (at + sizeof(Head) <= size) {
        Head head;
        // Copied out rather than read in place: after three units the next header starts at 24 + 6
        // = 30, which is not aligned for its 64-bit fields.
        std::memcpy(&head, bytes + at, sizeof head);
        at += sizeof head;
        std::u16string text(head.count, u'\0');
        std::memcpy(text.data(), bytes + at, head.count * sizeof(char16_t));
        at += head.count * sizeof(char16_t);
        records.push_back({head.record, std::move(text), head.first_byte, head.last_byte});
    }
    return records;
}

}  // namespace velmorat::test
