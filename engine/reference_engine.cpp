#include "engine/reference_engine.h"

#include "tables/decoder_step.h"

namespace velmorat {

ReferenceEngine::ReferenceEngine(const std::vector<int>& records, OutputMode mode, RunSink& sink,
                                 std::uint32_t min_length)
    : collector_(mode, sink, min_length) {
    for (int record : records) walks_.push_back({record, record_trie(record).data(), 0});
}

void ReferenceEngine::scan(const std::uint8_t* bytes, std::size_t count, std::uint64_t position) {
    for (std::size_t i = 0; i < count; ++i) {
        for (Walk& w : walks_) {
            const Decoded d = decoder_step(w.trie, w.current, bytes[i]);
            if (d.depth != 0) collector_.emit_char(w.record, position + i, d.depth, d.code_point);
        }
    }
}

}  // namespace velmorat
