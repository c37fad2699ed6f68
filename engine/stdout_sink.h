// Standard-output mode: each finished run as an output block, UTF-16LE:
// CR LF, CR LF, the encoding's name, CR LF, the run's characters.
#pragma once

#include <string>

#include "engine/output_buffer.h"
#include "engine/run_sink.h"

namespace velmorat {

// Appends the bytes of one output block to `out`.
void append_block(std::string& out, const RunText& run);

class StdoutSink final : public RunSink {
  public:
    explicit StdoutSink(OutputBuffer& out) : out_(out) {}
    void write_block(const RunText& run) override;
    void open_run(const RunText&) override {}
    void extend_run(int, char16_t, std::uint64_t) override {}
    void format_block(std::string& out, const RunText& run) const override {
        append_block(out, run);
    }
    void write_formatted(const char* bytes, std::size_t size) override { out_.put(bytes, size); }

  private:
    OutputBuffer& out_;
    std::string block_;
};

}  // namespace velmorat
