// The rules of run collection for one record, shared by every engine: when a
// character continues the run, when a run is handed out, how a long run is
// split. `Out` receives the runs: write_block in standard-output mode (a
// BlockSink), open_run and extend_run in file mode (a FileRunSink).
#pragma once

#include <array>
#include <cstdint>

#include "engine/run_text.h"

namespace velmorat {

constexpr std::uint32_t MIN_RUN = 4;
constexpr std::uint32_t RUN_CAPACITY = 256;

// One record's run. Engines hold one per record for the whole scan, so that
// no character ever waits for memory.
struct RunBuffer {
    std::array<char16_t, RUN_CAPACITY> chars{};
    std::uint32_t length = 0;
    std::uint64_t last_end = 0;    // last byte of the previous character
    std::uint64_t first_byte = 0;  // first byte of the buffer's first character
    bool continues_block = false;  // blocks: the run continues a full block already written
    bool written = false;          // files: the run is long enough and is in the file
    bool in_use = false;           // the record has had a character; the end of the scan flushes it

    // The shortest run handed out: 1 to RUN_CAPACITY, so that a run is long
    // enough before its buffer is full.
    std::uint32_t min_length = MIN_RUN;
};

// The end of a scan: the run empty and unused again, its minimum kept.
inline void clear_run(RunBuffer& run) {
    const std::uint32_t min_length = run.min_length;
    run = RunBuffer{};
    run.min_length = min_length;
}

inline bool continues_run(const RunBuffer& run, std::uint64_t start) {
    return run.length > 0 && start == run.last_end + 1;
}

// Standard-output mode: a run ends when a character that does not continue it
// arrives, or at the end of the scan.
template <class Out>
inline void end_block_run(RunBuffer& run, int record, Out& out) {
    // A continuation block is written however short it is: it is the rest of
    // a string already partly written.
    if (run.length >= run.min_length || (run.continues_block && run.length > 0))
        out.write_block(
            RunText{record, run.chars.data(), run.length, run.first_byte, run.last_end});
    run.length = 0;
    run.continues_block = false;
}

template <class Out>
inline void block_char(RunBuffer& run, int record, std::uint64_t position, std::uint32_t length,
                       char16_t c, Out& out) {
    const std::uint64_t start = position - length + 1;
    if (!continues_run(run, start)) {
        end_block_run(run, record, out);
    } else if (run.length == RUN_CAPACITY) {
        // A full buffer is written as one block; the character that found it
        // full starts the next block of the same string.
        out.write_block(
            RunText{record, run.chars.data(), run.length, run.first_byte, run.last_end});
        run.length = 0;
        run.continues_block = true;
    }
    if (run.length == 0) run.first_byte = start;
    run.chars[run.length++] = c;
    run.last_end = position;
}

// File mode: the first min_length characters of a run are held; from there
// on the run streams into the file.
template <class Out>
inline void file_char(RunBuffer& run, int record, std::uint64_t position, std::uint32_t length,
                      char16_t c, Out& out) {
    const std::uint64_t start = position - length + 1;
    if (!continues_run(run, start)) {
        run.length = 0;
        run.written = false;
    }
    run.last_end = position;
    if (run.written) {
        out.extend_run(record, &c, 1, position);
        return;
    }
    if (run.length == 0) run.first_byte = start;
    run.chars[run.length++] = c;
    if (run.length == run.min_length) {
        out.open_run(RunText{record, run.chars.data(), run.length, run.first_byte, position});
        run.written = true;
    }
}

}  // namespace velmorat
