/*
 * Writes each record's runs to an output file of its own, made on first use. Calls that write go
 * through file_of, which creates the file, lists it on the console and writes its head, and then
 * through check, which passes a failure on once. The text of a call is put together in scratch_,
 * which file_of also overwrites, so file_of has to come before scratch_ is filled. close_all
 * writes out what is still held or buffered.
 */
#include "engine/file_sink.h"

#include "engine/encoding_names.h"
#include "engine/input_label.h"
#include "engine/stream_position.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

constexpr std::size_t FILE_BUFFER = 1 << 16;

}  // namespace

std::u16string output_file_name(int record) {
    std::u16string name = u"v_";
    name += encoding_name(record);
    for (char16_t& c : name)
        if (platform::forbidden_in_file_name(c)) c = u'_';
    return name;
}

FileSink::OutputFile& FileSink::file_of(int record) {
    // The entry stays even when creation fails, so a failed file is neither tried nor listed
    // again; callers test file.valid() before they write.
    if (files_[record]) return *files_[record];
    files_[record] = std::make_unique<OutputFile>();
    OutputFile& f = *files_[record];
    const std::u16string name = output_file_name(record);
    f.console_name = platform::console_text(name);
    if (format_.utf8) {
        scratch_.clear();
        append_utf8(scratch_, name.data(), name.size(), LoneSurrogate::replace);
        scratch_ += '\n';
        console_.put(scratch_.data(), scratch_.size());
    } else {
        console_.put(f.console_name.data(), f.console_name.size());
        console_.put("\r\n", 2);
    }
    // The name goes out before the file is created, so it precedes any failure that check reports
    // for it.
    console_.flush();
    f.file = platform::create_output(name);
    f.id = platform::regular_file_id(f.file);
    open_order_.push_back(record);
    // The buffer keeps the address of f.file, which holds because each OutputFile is a heap object
    // that stays put.
    f.buffer = std::make_unique<OutputBuffer>(write_to_file, &f.file, FILE_BUFFER);
    if (f.file.valid()) {
        const std::u16string_view full_name = encoding_name(record);
        if (format_.utf8) {
            scratch_.clear();
            append_utf8(scratch_, full_name.data(), full_name.size(), LoneSurrogate::replace);
            f.buffer->put(scratch_.data(), scratch_.size());
        } else {
            f.buffer->put_utf16(u'\xFEFF');
            f.buffer->put_utf16(full_name.data(), full_name.size());
        }
    }
    check(f);
    return f;
}

void FileSink::check(OutputFile& f) {
    if (f.reported || (f.file.valid() && !f.buffer->failed())) return;
    f.reported = true;
    any_failed_ = true;
    failures_.file_failed(f.console_name);
}

// A run streams into its file a few characters at a time, so in UTF-8 a
// high surrogate at the end of one piece is held until the next shows
// whether its low half follows.
void FileSink::append_run_text(OutputFile& f, std::string& out, const char16_t* chars,
                               std::size_t count) {
    // UTF-16 units are written as they come, so a pair split between two calls is whole again in
    // the file and nothing is held.
    if (!format_.utf8) {
        append_utf16le(out, chars, count);
        return;
    }
    if (f.held_high != 0) {
        if (count > 0 && is_low_surrogate(chars[0])) {
            const char16_t pair[2] = {f.held_high, chars[0]};
            append_utf8(out, pair, 2, LoneSurrogate::replace);
            ++chars;
            --count;
        } else {
            append_utf8(out, &f.held_high, 1, LoneSurrogate::replace);
        }
        f.held_high = 0;
    }
    // With D83D last in one piece and DE00 first in the next, D83D is held here and the next call
    // writes both as one character, U+1F600.
    if (count > 0 && is_high_surrogate(chars[count - 1])) f.held_high = chars[--count];
    append_utf8(out, chars, count, LoneSurrogate::replace);
}

// The run ended: a high surrogate still held stands alone.
void FileSink::append_held(OutputFile& f, std::string& out) {
    if (f.held_high == 0) return;
    append_utf8(out, &f.held_high, 1, LoneSurrogate::replace);
    f.held_high = 0;
}

void FileSink::open_run(const RunText& run) {
    OutputFile& f = file_of(run.record);
    if (!f.file.valid()) return;
    scratch_.clear();
    // This must precede the line break, so that a surrogate held from the previous run ends up on
    // that run's line.
    append_held(f, scratch_);
    // The break comes before the run, which also ends the name line; the last run is left without
    // one.
    append_ascii(scratch_, format_.utf8 ? "\n" : "\r\n", format_.utf8 ? 1 : 2, format_.utf8);
    scratch_ += label_;
    if (format_.offsets) {
        append_offset_label(scratch_, file_offset(run.first_byte), format_.utf8);
        append_ascii(scratch_, "\t", 1, format_.utf8);
    }
    append_run_text(f, scratch_, run.chars, run.count);
    f.buffer->put(scratch_.data(), scratch_.size());
    check(f);
}

// A scan of part of the input can begin inside a run that is already in the
// file: the part's file then begins with its extension.
void FileSink::extend_run(int record, const char16_t* chars, std::size_t count, std::uint64_t) {
    OutputFile& f = file_of(record);
    if (!f.file.valid()) return;
    if (format_.utf8) {
        scratch_.clear();
        append_run_text(f, scratch_, chars, count);
        f.buffer->put(scratch_.data(), scratch_.size());
    } else {
        f.buffer->put_utf16(chars, count);
    }
    check(f);
}

void FileSink::set_input_name(std::string_view name) {
    label_.clear();
    if (name.empty()) return;
    // The label is converted once per input, since open_run copies it unchanged into each line.
    label_ = name_text(name, format_.utf8);
    append_ascii(label_, "\t", 1, format_.utf8);
}

void FileSink::append_part(int record, const char* bytes, std::size_t size) {
    OutputFile& f = file_of(record);
    if (!f.file.valid()) return;
    f.buffer->put(bytes, size);
    check(f);
}

std::size_t FileSink::file_head_size(int record) const {
    const std::u16string_view name = encoding_name(record);
    // Must match the head file_of writes: a name of 5 units gives 2 * (1 + 5) = 12 bytes, the mark
    // included.
    if (!format_.utf8) return 2 * (1 + name.size());
    std::string head;
    append_utf8(head, name.data(), name.size(), LoneSurrogate::replace);
    return head.size();
}

void FileSink::close_all() {
    for (auto it = open_order_.rbegin(); it != open_order_.rend(); ++it) {
        OutputFile& f = *files_[*it];
        if (f.file.valid()) {
            scratch_.clear();
            append_held(f, scratch_);
            f.buffer->put(scratch_.data(), scratch_.size());
            f.buffer->flush();
            // Checked after the flush, which may be the first actual write to the file, and before
            // the file is closed.
            check(f);
            platform::close_file(f.file);
        }
    }
    // With the list empty, a second call, such as the destructor's after an explicit one, does
    // nothing.
    open_order_.clear();
}

}  // namespace velmorat
