#include "engine/file_sink.h"

#include "cli/messages.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

constexpr std::size_t FILE_BUFFER = 1 << 16;

}  // namespace

std::u16string output_file_name(int record) {
    std::u16string name = u"v_";
    name += record_name(record);
    for (char16_t& c : name)
        if (platform::forbidden_in_file_name(c)) c = u'_';
    return name;
}

FileSink::OutputFile& FileSink::file_of(int record) {
    if (files_[record]) return *files_[record];
    files_[record] = std::make_unique<OutputFile>();
    OutputFile& f = *files_[record];
    const std::u16string name = output_file_name(record);
    f.console_name = platform::console_text(name);
    console_.put(f.console_name.data(), f.console_name.size());
    console_.put("\r\n", 2);
    console_.flush();
    f.file = platform::create_output(name);
    open_order_.push_back(record);
    f.buffer = std::make_unique<OutputBuffer>(write_to_file, &f.file, FILE_BUFFER);
    if (f.file.valid()) {
        f.buffer->put_utf16(u'\xFEFF');
        const std::u16string_view full_name = record_name(record);
        f.buffer->put_utf16(full_name.data(), full_name.size());
    }
    check(f);
    return f;
}

void FileSink::check(OutputFile& f) {
    if (f.reported || (f.file.valid() && !f.buffer->failed())) return;
    f.reported = true;
    any_failed_ = true;
    write_message(cannot_write_file_message(f.console_name));
}

void FileSink::open_run(const RunText& run) {
    OutputFile& f = file_of(run.record);
    if (!f.file.valid()) return;
    f.buffer->put_utf16(u"\r\n", 2);
    f.buffer->put_utf16(run.chars, run.count);
    check(f);
}

void FileSink::extend_run(int record, char16_t c, std::uint64_t) {
    OutputFile& f = *files_[record];
    if (!f.file.valid()) return;
    f.buffer->put_utf16(c);
    check(f);
}

void FileSink::extend_run_chars(int record, const char16_t* chars, std::size_t count,
                                std::uint64_t) {
    OutputFile& f = *files_[record];
    if (!f.file.valid()) return;
    f.buffer->put_utf16(chars, count);
    check(f);
}

void FileSink::close_all() {
    for (auto it = open_order_.rbegin(); it != open_order_.rend(); ++it) {
        OutputFile& f = *files_[*it];
        if (f.file.valid()) {
            f.buffer->flush();
            check(f);
            platform::close_file(f.file);
        }
    }
    open_order_.clear();
}

}  // namespace velmorat
