#include "app/engine_factory.h"
#include "engine/fast_engine.h"

namespace velmorat {

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, OutputMode mode,
                                        RunSink& sink) {
    return std::make_unique<FastEngine>(records, mode, sink);
}

}  // namespace velmorat
