/*
 * Feeds each byte to every selected record's trie walk and passes each character that completes to
 * the collector, which builds the runs. The walks and the collector carry over between calls, so
 * successive scan calls must cover successive stretches of the stream.
 */
#include "engine/reference_engine.h"

#include "tables/decoder_step.h"
#include "tables/table_blob.h"

namespace velmorat {

ReferenceEngine::ReferenceEngine(const std::vector<int>& records, BlockSink& sink,
                                 std::uint32_t min_length)
    : walks_(walks_of(records)), collector_(sink, min_length) {}

ReferenceEngine::ReferenceEngine(const std::vector<int>& records, FileRunSink& sink,
                                 std::uint32_t min_length)
    : walks_(walks_of(records)), collector_(sink, min_length) {}

std::vector<ReferenceEngine::Walk> ReferenceEngine::walks_of(const std::vector<int>& records) {
    std::vector<Walk> walks;
    for (int record : records) walks.push_back({record, record_trie(record).data(), 0});
    return walks;
}

void ReferenceEngine::scan(const std::uint8_t* bytes, std::size_t count, std::uint64_t position) {
    for (std::size_t i = 0; i < count; ++i) {
        for (Walk& w : walks_) {
            const Decoded d = decoder_step(w.trie, w.current, bytes[i]);
            // Depth 0 means no character ended here. With position + i = 100 and depth 2, the
            // character spans bytes 99 and 100.
            if (d.depth != 0) collector_.emit_char(w.record, position + i, d.depth, d.code_point);
        }
    }
}

}  // namespace velmorat
