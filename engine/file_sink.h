// File mode: every record that finds text gets a file of its own, "v_" and
// its name, created at its first run of four characters: byte order mark,
// name, then each run on a line of its own. Standard output lists the files
// as they are created. With "o" each run's line begins with the file offset
// of its first character and a tab; with "u" the files and the list are
// UTF-8 with LF line ends, and the files have no byte order mark. When a run
// scans several inputs, one set of files serves them all, and each run's line
// begins with the input's name and a tab (before the offset).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/encoding_names.h"
#include "engine/file_failure_report.h"
#include "engine/file_run_sink.h"
#include "engine/output_buffer.h"
#include "engine/text_encoding.h"
#include "tables/catalogue.h"

namespace velmorat {

class FileSink final : public FileRunSink {
  public:
    // failures hears of every file that fails, and must outlive the sink.
    FileSink(OutputBuffer& console, FileFailureReport& failures, TextFormat format = {})
        : console_(console), failures_(failures), format_(format) {}
    ~FileSink() override { close_all(); }

    void open_run(const RunText& run) override;
    void extend_run(int record, const char16_t* chars, std::size_t count,
                    std::uint64_t last_byte) override;

    // The input the runs from here on come from; empty: no label.
    void set_input_name(std::string_view name);
    // Bytes a scan of a part of the input wrote to the record's file after
    // its head (file_head_size), appended as they are; the file is created
    // first if it is not yet.
    void append_part(int record, const char* bytes, std::size_t size);
    // The bytes a record's file begins with: byte order mark and name.
    std::size_t file_head_size(int record) const;

    // Flushes and closes every file, last opened first.
    void close_all();
    // Whether a file could not be created or written.
    bool any_failed() const { return any_failed_; }
    // Whether the sink writes that file (a run must not read its own output).
    bool writes(const platform::FileId& id) const {
        for (const int r : open_order_)
            if (files_[static_cast<std::size_t>(r)]->id == id) return true;
        return false;
    }

  private:
    struct OutputFile {
        platform::File file;
        std::optional<platform::FileId> id;  // which file it is, taken when it was made
        std::unique_ptr<OutputBuffer> buffer;
        std::string console_name;  // as messages show it
        bool reported = false;
        char16_t held_high = 0;  // UTF-8: a high surrogate waiting for its low half
    };

    OutputFile& file_of(int record);
    void check(OutputFile& f);
    void append_run_text(OutputFile& f, std::string& out, const char16_t* chars, std::size_t count);
    void append_held(OutputFile& f, std::string& out);

    OutputBuffer& console_;
    FileFailureReport& failures_;
    TextFormat format_;
    std::string label_;  // the input's name and a tab, in the format; empty for none
    std::string scratch_;
    std::array<std::unique_ptr<OutputFile>, ENCODING_COUNT> files_{};
    std::vector<int> open_order_;
    bool any_failed_ = false;
};

// "v_" and the record's name, with characters that cannot stand in a file
// name on this platform replaced by "_".
std::u16string output_file_name(int record);

}  // namespace velmorat
