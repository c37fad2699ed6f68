// The engine the executable scans with, for the kind of sink it writes to;
// nullptr when the tables it steps with, built into the program, cannot be
// read.
#pragma once

#include <memory>
#include <vector>

#include "engine/block_sink.h"
#include "engine/file_run_sink.h"
#include "engine/scan_engine.h"

namespace velmorat {

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, BlockSink& sink);
std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, FileRunSink& sink);

}  // namespace velmorat
