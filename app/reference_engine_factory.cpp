#include "app/engine_factory.h"
#include "engine/reference_engine.h"

namespace velmorat {

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, BlockSink& sink) {
    return std::make_unique<ReferenceEngine>(records, sink);
}

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, FileRunSink& sink) {
    return std::make_unique<ReferenceEngine>(records, sink);
}

}  // namespace velmorat
