// Collects each record's characters into runs of adjacent characters and
// hands finished runs of at least min_length characters to a sink: finished
// blocks to a block sink, or growing runs to a file sink.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/block_sink.h"
#include "engine/file_run_sink.h"
#include "engine/run_rules.h"
#include "tables/catalogue.h"

namespace velmorat {

class RunCollector {
  public:
    // min_length: 1 to RUN_CAPACITY.
    explicit RunCollector(BlockSink& sink, std::uint32_t min_length = MIN_RUN);
    explicit RunCollector(FileRunSink& sink, std::uint32_t min_length = MIN_RUN);

    // A character of `record` whose last byte is at stream position `position`
    // and whose byte sequence is `length` long.
    void emit_char(int record, std::uint64_t position, std::uint32_t length,
                   std::uint32_t code_point);

    // End of scan: pending runs, records in reverse order of their first
    // character.
    void flush();

  private:
    RunCollector(BlockSink* blocks, FileRunSink* files, std::uint32_t min_length);

    BlockSink* blocks_;  // one of the two
    FileRunSink* files_;
    std::vector<RunBuffer> runs_;   // by record, made once
    std::vector<int> buffer_list_;  // records in the order of their first character
};

}  // namespace velmorat
