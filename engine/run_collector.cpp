/*
 * Routes each decoded character to its record's buffer and through the block or file rules to the
 * one sink given. Buffers and the list of touched records last across calls until flush hands out
 * pending blocks and resets both.
 */
#include "engine/run_collector.h"

namespace velmorat {

RunCollector::RunCollector(BlockSink& sink, std::uint32_t min_length)
    : RunCollector(&sink, nullptr, min_length) {}

RunCollector::RunCollector(FileRunSink& sink, std::uint32_t min_length)
    : RunCollector(nullptr, &sink, min_length) {}

RunCollector::RunCollector(BlockSink* blocks, FileRunSink* files, std::uint32_t min_length)
    : blocks_(blocks), files_(files), runs_(RECORD_COUNT) {
    for (RunBuffer& run : runs_) run.min_length = min_length;
    // in_use lets a record into the list once per scan, so this reserve suffices and no push_back
    // has to allocate while characters arrive.
    buffer_list_.reserve(RECORD_COUNT);
}

void RunCollector::emit_char(int record, std::uint64_t position, std::uint32_t length,
                             std::uint32_t code_point) {
    RunBuffer& run = runs_[record];
    if (!run.in_use) {
        run.in_use = true;
        buffer_list_.push_back(record);
    }
    const auto c = static_cast<char16_t>(code_point);
    if (blocks_)
        block_char(run, record, position, length, c, *blocks_);
    else
        file_char(run, record, position, length, c, *files_);
}

void RunCollector::flush() {
    for (auto it = buffer_list_.rbegin(); it != buffer_list_.rend(); ++it) {
        RunBuffer& run = runs_[*it];
        // In file mode a run is already in its file once it is long enough.
        if (blocks_) end_block_run(run, *it, *blocks_);
        clear_run(run);
    }
    buffer_list_.clear();
}

}  // namespace velmorat
