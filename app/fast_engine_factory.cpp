#include "app/engine_factory.h"
#include "engine/fast_engine.h"
#include "tables/fast_tables.h"

namespace velmorat {

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, BlockSink& sink) {
    if (!embedded_fast_blob()) return nullptr;
    return std::make_unique<FastEngine>(records, sink);
}

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, FileRunSink& sink) {
    if (!embedded_fast_blob()) return nullptr;
    return std::make_unique<FastEngine>(records, sink);
}

}  // namespace velmorat
