// The engine the executable scans with, for the kind of sink it writes to;
// nullptr when the tables it steps with, built into the program, cannot be
// read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/block_sink.h"
#include "engine/file_run_sink.h"
#include "engine/run_rules.h"
#include "engine/scan_engine.h"

namespace velmorat {

// min_length: the shortest run handed out, 1 to RUN_CAPACITY. threads: the
// most threads the scan uses, 0 for one per core. input_size: the bytes the
// input holds, -1 where that is not known (a pipe).
std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, BlockSink& sink,
                                        std::uint32_t min_length = MIN_RUN, unsigned threads = 0,
                                        long long input_size = -1);
std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, FileRunSink& sink,
                                        std::uint32_t min_length = MIN_RUN, unsigned threads = 0,
                                        long long input_size = -1);

}  // namespace velmorat
