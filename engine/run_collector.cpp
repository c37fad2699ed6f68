#include "engine/run_collector.h"

#include <new>

namespace velmorat {

void RunCollector::emit_char(int record, std::uint64_t position, std::uint32_t length,
                             std::uint32_t code_point) {
    RunBuffer& run = runs_[record];
    if (!run.chars) {
        storage_[record].reset(new (std::nothrow) char16_t[RUN_CAPACITY]);
        if (!storage_[record]) return;  // the character is lost; the next one tries again
        run.chars = storage_[record].get();
        buffer_list_.push_back(record);
    }
    const auto c = static_cast<char16_t>(code_point);
    if (mode_ == OutputMode::blocks)
        block_char(run, record, position, length, c, sink_);
    else
        file_char(run, record, position, length, c, sink_);
}

void RunCollector::flush() {
    for (auto it = buffer_list_.rbegin(); it != buffer_list_.rend(); ++it) {
        RunBuffer& run = runs_[*it];
        // In file mode a run is already in its file once it has four characters.
        if (mode_ == OutputMode::blocks) end_block_run(run, *it, sink_);
        run.chars = nullptr;
        storage_[*it].reset();
    }
    buffer_list_.clear();
}

}  // namespace velmorat
