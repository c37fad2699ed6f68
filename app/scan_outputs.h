// The sinks of one scan, as the settings ask for them: blocks or JSON Lines
// on standard output, or one file per encoding with their list there.
#pragma once

#include <string>

#include "cli/messages.h"
#include "cli/settings.h"
#include "engine/byte_digest.h"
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
          block_sink(settings.json_mode ? static_cast<BlockSink&>(json) : blocks) {
        json.list_also(settings.also);
    }

    // What standard output was given, for a range's seam record.
    ByteDigest written;
    OutputBuffer out{write_digested, this};

    static platform::WriteStatus write_digested(void* self, const void* data, std::size_t size) {
        static_cast<ScanOutputs*>(self)->written.add(data, size);
        return write_to_stdout(nullptr, data, size);
    }
    // The digest of what went to standard output so far, where that is the
    // `bytes` counted of the output (not in file mode, whose list is no part
    // of them); 0 otherwise.
    std::uint64_t output_digest(std::uint64_t bytes) {
        out.flush();
        return written.count() == bytes ? written.value() : 0;
    }
    TextFormat format;
    StdoutSink blocks;
    JsonSink json;
    FileFailureMessages failures;
    FileSink files;
    BlockSink& block_sink;
};

}  // namespace velmorat
