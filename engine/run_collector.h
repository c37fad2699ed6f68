// Collects each record's characters into runs of adjacent characters and
// hands finished runs of at least MIN_RUN characters to a sink.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/run_sink.h"
#include "tables/table_blob.h"

namespace velmorat {

constexpr std::uint32_t MIN_RUN = 4;
constexpr std::uint32_t RUN_CAPACITY = 256;

enum class OutputMode { blocks, files };

class RunCollector {
public:
    RunCollector(OutputMode mode, RunSink& sink) : mode_(mode), sink_(sink) {}

    // A character of `record` whose last byte is at stream position `position`
    // and whose byte sequence is `length` long.
    void emit_char(int record, std::uint64_t position, std::uint32_t length,
                   std::uint32_t code_point);

    // End of scan: pending runs, records in reverse order of their first
    // character. Releases the run buffers.
    void flush();

private:
    struct Run {
        std::unique_ptr<char16_t[]> buffer;  // RUN_CAPACITY units, from the first character
        std::uint32_t length = 0;
        std::uint64_t last_end = 0;  // position of the last byte of the previous character
        std::uint64_t first_byte = 0;  // first byte of the first character in the buffer
        bool continues_block = false;  // blocks: this run continues a full block written
        bool written = false;          // files: the run is in the file from its fourth char
    };

    void emit_block_char(Run& run, int record, std::uint64_t start, std::uint32_t code_point,
                         bool adjacent);
    void emit_file_char(Run& run, int record, std::uint64_t start, std::uint64_t position,
                        std::uint32_t code_point, bool adjacent);
    void end_block_run(Run& run, int record);

    OutputMode mode_;
    RunSink& sink_;
    std::array<Run, RECORD_COUNT> runs_{};
    std::vector<int> buffer_list_;  // records in the order of their first character
};

}  // namespace velmorat
