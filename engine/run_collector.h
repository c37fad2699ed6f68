// Collects each record's characters into runs of adjacent characters and
// hands finished runs of at least min_length characters to a sink.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/run_rules.h"
#include "engine/run_sink.h"
#include "tables/table_blob.h"

namespace velmorat {

enum class OutputMode { blocks, files };

class RunCollector {
  public:
    // min_length: 1 to RUN_CAPACITY.
    RunCollector(OutputMode mode, RunSink& sink, std::uint32_t min_length = MIN_RUN)
        : mode_(mode), sink_(sink) {
        for (RunBuffer& run : runs_) run.min_length = min_length;
    }

    // A character of `record` whose last byte is at stream position `position`
    // and whose byte sequence is `length` long.
    void emit_char(int record, std::uint64_t position, std::uint32_t length,
                   std::uint32_t code_point);

    // End of scan: pending runs, records in reverse order of their first
    // character. Releases the run buffers.
    void flush();

  private:
    OutputMode mode_;
    RunSink& sink_;
    std::array<RunBuffer, RECORD_COUNT> runs_{};
    std::array<std::unique_ptr<char16_t[]>, RECORD_COUNT> storage_{};
    std::vector<int> buffer_list_;  // records in the order of their first character
};

}  // namespace velmorat
