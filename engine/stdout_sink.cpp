#include "engine/stdout_sink.h"

#include <array>
#include <string_view>

#include "engine/stream_position.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

std::string line_end(const TextFormat& format) {
    return format.utf8 ? "\n" : std::string("\r\0\n\0", 4);
}

std::string block_head(int record, const TextFormat& format) {
    const std::string end = line_end(format);
    const std::u16string_view name = record_name(record);
    std::string head = end + end;
    append_text(head, name.data(), name.size(), format.utf8);
    if (!format.offsets) head += end;
    return head;
}

const std::array<std::string, RECORD_COUNT>& default_heads() {
    static const std::array<std::string, RECORD_COUNT> heads = [] {
        std::array<std::string, RECORD_COUNT> h;
        for (int r = 0; r < RECORD_COUNT; ++r) h[r] = block_head(r, TextFormat{});
        return h;
    }();
    return heads;
}

}  // namespace

void append_block(std::string& out, const RunText& run) {
    out += default_heads()[run.record];
    append_utf16le(out, run.chars, run.count);
}

StdoutSink::StdoutSink(OutputBuffer& out, TextFormat format)
    : out_(out), format_(format), line_end_(line_end(format)) {
    heads_.reserve(RECORD_COUNT);
    for (int r = 0; r < RECORD_COUNT; ++r) heads_.push_back(block_head(r, format));
}

void StdoutSink::format_block(std::string& out, const RunText& run) const {
    out += heads_[run.record];
    if (format_.offsets) {
        append_ascii(out, " @", 2, format_.utf8);
        append_offset_label(out, file_offset(run.first_byte), format_.utf8);
        out += line_end_;
    }
    append_text(out, run.chars, run.count, format_.utf8);
}

}  // namespace velmorat
