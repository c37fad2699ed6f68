// The engine the executable scans with.
#pragma once

#include <memory>
#include <vector>

#include "engine/run_collector.h"
#include "engine/scan_engine.h"

namespace velmorat {

// min_length: the shortest run handed out, 1 to RUN_CAPACITY.
std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, OutputMode mode,
                                        RunSink& sink, std::uint32_t min_length = MIN_RUN);

}  // namespace velmorat
