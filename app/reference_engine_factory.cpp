/*
 * Builds the scan engine as a ReferenceEngine for either kind of sink, passing on the records, the
 * sink and the minimum length and ignoring the last two arguments.
 */
#include "app/engine_factory.h"
#include "engine/reference_engine.h"

namespace velmorat {

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, BlockSink& sink,
                                        std::uint32_t min_length, unsigned, long long) {
    return std::make_unique<ReferenceEngine>(records, sink, min_length);
}

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, FileRunSink& sink,
                                        std::uint32_t min_length, unsigned, long long) {
    return std::make_unique<ReferenceEngine>(records, sink, min_length);
}

}  // namespace velmorat
