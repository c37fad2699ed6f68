// The sinks of one scan, as the settings ask for them: blocks or JSON Lines
// on standard output, or one file per encoding with their list there.
#pragma once

#include <string>

#include "cli/messages.h"
#include "cli/settings.h"
#include "engine/file_sink.h"
#include "engine/json_sink.h"
#include "engine/output_buffer.h"
#include "engine/stdout_sink.h"

namespace velmorat {

class FileFailureMessages final : public FileFailureReport {
  public:
    void file_failed(const std::string& console_name) override {
        write_message(cannot_write_file_message(console_name));
    }
};

struct ScanOutputs {
    explicit ScanOutputs(const Settings& settings)
        : format{settings.offsets, settings.utf8, text_lines(settings)},
          blocks(out, format),
          json(out),
          files(out, failures, format),
          block_sink(settings.json_mode ? static_cast<BlockSink&>(json) : blocks) {}

    OutputBuffer out{write_to_stdout, nullptr};
    TextFormat format;
    StdoutSink blocks;
    JsonSink json;
    FileFailureMessages failures;
    FileSink files;
    BlockSink& block_sink;
};

}  // namespace velmorat
