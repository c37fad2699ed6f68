#include "app/engine_factory.h"
#include "engine/fast_engine.h"
#include "tables/fast_tables.h"

namespace velmorat {

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, BlockSink& sink,
                                        std::uint32_t min_length) {
    if (!embedded_fast_blob()) return nullptr;
    return std::make_unique<FastEngine>(records, sink, 0, min_length);
}

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, FileRunSink& sink,
                                        std::uint32_t min_length) {
    if (!embedded_fast_blob()) return nullptr;
    return std::make_unique<FastEngine>(records, sink, 0, min_length);
}

}  // namespace velmorat
