// Where the engines hand runs in file mode: a run is handed over once it has
// its minimum length and then grows there, character by character, while it
// lasts. A sink knows the output format; it knows nothing about decoding.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/run_text.h"

namespace velmorat {

class FileRunSink {
  public:
    virtual ~FileRunSink() = default;
    // A run reached its minimum length: these characters.
    virtual void open_run(const RunText& run) = 0;
    // The record's run opened last grew by `count` adjacent characters; the
    // last of them ends on last_byte.
    virtual void extend_run(int record, const char16_t* chars, std::size_t count,
                            std::uint64_t last_byte) = 0;
};

}  // namespace velmorat
