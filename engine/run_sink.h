// Where run collection hands the runs it finishes. A sink knows the output
// format; it knows nothing about decoding.
#pragma once

#include <cstddef>

namespace velmorat {

class RunSink {
public:
    virtual ~RunSink() = default;
    // Standard-output mode: a finished run (or one block of a long one).
    virtual void write_block(int record, const char16_t* chars, std::size_t count) = 0;
    // File mode: a run reached its fourth character...
    virtual void open_run(int record, const char16_t* chars, std::size_t count) = 0;
    // ...and grew by one more.
    virtual void extend_run(int record, char16_t c) = 0;
};

}  // namespace velmorat
