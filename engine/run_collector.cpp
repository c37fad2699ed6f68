#include "engine/run_collector.h"

#include <new>

namespace velmorat {

void RunCollector::emit_char(int record, std::uint64_t position, std::uint32_t length,
                             std::uint32_t code_point) {
    Run& run = runs_[record];
    if (!run.buffer) {
        run.buffer.reset(new (std::nothrow) char16_t[RUN_CAPACITY]);
        if (!run.buffer) return;  // the character is lost; the next one tries again
        buffer_list_.push_back(record);
    }
    const std::uint64_t start = position - length + 1;
    const bool adjacent = run.length > 0 && start == run.last_end + 1;
    if (mode_ == OutputMode::blocks)
        emit_block_char(run, record, start, code_point, adjacent);
    else
        emit_file_char(run, record, start, position, code_point, adjacent);
    run.last_end = position;
}

void RunCollector::end_block_run(Run& run, int record) {
    // A continuation block is written however short it is: it is the rest of
    // a string already partly written.
    if (run.length >= MIN_RUN || (run.continues_block && run.length > 0))
        sink_.write_block({record, run.buffer.get(), run.length, run.first_byte, run.last_end});
    run.length = 0;
    run.continues_block = false;
}

void RunCollector::emit_block_char(Run& run, int record, std::uint64_t start,
                                   std::uint32_t code_point, bool adjacent) {
    if (!adjacent) {
        end_block_run(run, record);
    } else if (run.length == RUN_CAPACITY) {
        // A full buffer is written as one block; the character that found it
        // full starts the next block of the same string.
        sink_.write_block({record, run.buffer.get(), run.length, run.first_byte, run.last_end});
        run.length = 0;
        run.continues_block = true;
    }
    if (run.length == 0) run.first_byte = start;
    run.buffer[run.length++] = static_cast<char16_t>(code_point);
}

void RunCollector::emit_file_char(Run& run, int record, std::uint64_t start,
                                  std::uint64_t position, std::uint32_t code_point,
                                  bool adjacent) {
    if (!adjacent) {
        run.length = 0;
        run.written = false;
    }
    if (run.written) {
        sink_.extend_run(record, static_cast<char16_t>(code_point), position);
        return;
    }
    if (run.length == 0) run.first_byte = start;
    run.buffer[run.length++] = static_cast<char16_t>(code_point);
    if (run.length == MIN_RUN) {
        sink_.open_run({record, run.buffer.get(), run.length, run.first_byte, position});
        run.written = true;
    }
}

void RunCollector::flush() {
    for (auto it = buffer_list_.rbegin(); it != buffer_list_.rend(); ++it) {
        Run& run = runs_[*it];
        // In file mode a run is already in its file once it has four characters.
        if (mode_ == OutputMode::blocks) end_block_run(run, *it);
        run.buffer.reset();
    }
    buffer_list_.clear();
}

}  // namespace velmorat
