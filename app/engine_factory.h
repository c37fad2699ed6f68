// The engine the executable scans with.
#pragma once

#include <memory>
#include <vector>

#include "engine/run_collector.h"
#include "engine/scan_engine.h"

namespace velmorat {

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, OutputMode mode,
                                        RunSink& sink);

}  // namespace velmorat
