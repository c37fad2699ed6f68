#include "app/engine_factory.h"
#include "engine/fast_engine.h"

namespace velmorat {

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, BlockSink& sink) {
    return std::make_unique<FastEngine>(records, sink);
}

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, FileRunSink& sink) {
    return std::make_unique<FastEngine>(records, sink);
}

}  // namespace velmorat
