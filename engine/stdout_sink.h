// Standard-output mode: each finished run as an output block, UTF-16LE:
// CR LF, CR LF, the encoding's name, CR LF, the run's characters.
#pragma once

#include "engine/output_buffer.h"
#include "engine/run_sink.h"

namespace velmorat {

class StdoutSink final : public RunSink {
public:
    explicit StdoutSink(OutputBuffer& out) : out_(out) {}
    void write_block(const RunText& run) override;
    void open_run(const RunText&) override {}
    void extend_run(int, char16_t, std::uint64_t) override {}

private:
    OutputBuffer& out_;
};

// The bytes of one output block, for sinks and tests alike.
void put_block(OutputBuffer& out, int record, const char16_t* chars, std::size_t count);

}  // namespace velmorat
