/*
 * Makes the bytes of output blocks: a head naming the encoding, then the run's text. The heads are
 * built once per encoding in the constructor, and format_block only joins the prepared pieces. An
 * input label, when set, is put into a head as it is appended, so heads_ and bare_heads_ stay
 * without it, while the plain heads contain it and are rebuilt at each change of name.
 */
#include "engine/stdout_sink.h"

#include <array>
#include <bit>
#include <charconv>
#include <string_view>

#include "engine/encoding_names.h"
#include "engine/input_label.h"
#include "engine/stream_position.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

// The length is given because the literal contains zero bytes; without it the string would end
// after '\r'.
std::string line_end(const TextFormat& format) {
    return format.utf8 ? "\n" : std::string("\r\0\n\0", 4);
}

// The blank line and the name, without the name's line end.
std::string bare_head(int encoding, const TextFormat& format) {
    const std::string end = line_end(format);
    const std::u16string_view name = encoding_name(encoding);
    // With `lines`, format_block has already ended the text before, so one line end makes the
    // blank line; otherwise the first of the two ends that text.
    std::string head = format.lines ? end : end + end;
    append_text(head, name.data(), name.size(), format.utf8);
    return head;
}

std::string block_head(int encoding, const TextFormat& format) {
    std::string head = bare_head(encoding, format);
    // With offsets the name line goes on, and format_block ends it after the offset.
    if (!format.offsets) head += line_end(format);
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
    heads_.reserve(ENCODING_COUNT);
    bare_heads_.reserve(ENCODING_COUNT);
    for (int e = 0; e < ENCODING_COUNT; ++e) {
        heads_.push_back(block_head(e, format));
        bare_heads_.push_back(bare_head(e, format));
    }
    // Needs heads_ filled, since it copies from them.
    make_plain_heads();
}

void StdoutSink::make_plain_heads() {
    plain_.clear();
    std::string head;
    for (const std::string& h : heads_) {
        head.clear();
        append_head(head, h);
        plain_.add(head);
    }
}

// Null where a fixed head followed by the raw UTF-16LE characters would not do: on a big-endian
// machine, for UTF-8, or with offsets, which differ from run to run. set_input_name changes what
// the pointer refers to.
const BlockHeads* StdoutSink::plain_heads() const {
    if constexpr (std::endian::native != std::endian::little) return nullptr;
    return format_.utf8 || format_.offsets ? nullptr : &plain_;
}

void StdoutSink::set_input_name(std::string_view name) {
    label_.clear();
    if (!name.empty()) {
        label_ = name_text(name, format_.utf8);
        append_ascii(label_, ": ", 2, format_.utf8);
    }
    make_plain_heads();
}

// The label goes after the blank line, at the start of the name line.
void StdoutSink::append_head(std::string& out, const std::string& head) const {
    if (label_.empty()) {
        out += head;
        return;
    }
    // In bytes: two UTF-16 line ends take 8, so the label goes in at byte 8 of the head.
    const std::size_t blank_line = (format_.lines ? 1 : 2) * line_end_.size();
    out.append(head, 0, blank_line);
    out += label_;
    out.append(head, blank_line);
}

void StdoutSink::format_block(std::string& out, const RunText& run) const {
    if (run.also_count > 0) {
        // The text mode's string that other encodings read alike: their count
        // on the name line.
        append_head(out, bare_heads_[run.record]);
        // Three other encodings give " +3"; the 22 bytes left hold any 64-bit count.
        char count[24] = {' ', '+'};
        const char* const end = std::to_chars(count + 2, count + sizeof count, run.also_count).ptr;
        append_ascii(out, count, static_cast<std::size_t>(end - count), format_.utf8);
        if (!format_.offsets) out += line_end_;
    } else {
        append_head(out, heads_[run.record]);
    }
    if (format_.offsets) {
        append_ascii(out, " @", 2, format_.utf8);
        append_offset_label(out, file_offset(run.first_byte), format_.utf8);
        out += line_end_;
    }
    append_text(out, run.chars, run.count, format_.utf8);
    if (format_.lines) out += line_end_;
}

}  // namespace velmorat
