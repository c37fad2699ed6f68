#include "engine/json_sink.h"

#include <charconv>
#include <string_view>

#include "engine/encoding_names.h"
#include "engine/input_label.h"
#include "engine/stream_position.h"
#include "engine/text_encoding.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

// \u and four lowercase hexadecimal digits.
void append_escape(std::string& out, char16_t c) {
    char digits[4];
    char* const end = std::to_chars(digits, digits + 4, unsigned{c}, 16).ptr;
    out += "\\u";
    out.append(static_cast<std::size_t>(digits + 4 - end), '0');
    out.append(digits, end);
}

void append_number(std::string& out, std::uint64_t n) {
    char digits[20];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

}  // namespace

void append_json_string_body(std::string& out, const char16_t* units, std::size_t count) {
    std::size_t plain = 0;  // units since the last one that needed care
    // lone surrogates are escaped, never left plain
    const auto flush_plain = [&](std::size_t end) {
        append_utf8(out, units + plain, end - plain, LoneSurrogate::replace);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t c = units[i];
        if (c == u'"' || c == u'\\') {
            flush_plain(i);
            out += '\\';
            out += static_cast<char>(c);
            plain = i + 1;
        } else if (c < 0x20) {
            flush_plain(i);
            append_escape(out, c);
            plain = i + 1;
        } else if (is_high_surrogate(c) && i + 1 < count && is_low_surrogate(units[i + 1])) {
            ++i;  // a pair: UTF-8 carries it
        } else if (is_surrogate(c)) {
            flush_plain(i);
            append_escape(out, c);
            plain = i + 1;
        }
    }
    flush_plain(count);
}

std::u16string short_name(int record) {
    const std::u16string_view name = encoding_name(record);
    return std::u16string(name.substr(0, name.find(u',')));
}

JsonSink::JsonSink(OutputBuffer& out) : out_(out) {
    names_.reserve(ENCODING_COUNT);
    for (int r = 0; r < ENCODING_COUNT; ++r) {
        const std::u16string shorter = short_name(r);
        const std::u16string_view full = encoding_name(r);
        std::string part = ",\"encoding\":\"";
        append_json_string_body(part, shorter.data(), shorter.size());
        part += "\",\"name\":\"";
        append_json_string_body(part, full.data(), full.size());
        part += "\",\"text\":\"";
        names_.push_back(std::move(part));
    }
}

void JsonSink::set_input_name(std::string_view name) {
    start_ = "{";
    if (name.empty()) return;
    const std::u16string units = name_units(name);
    start_ += "\"file\":\"";
    append_json_string_body(start_, units.data(), units.size());
    start_ += "\",";
}

void JsonSink::format_block(std::string& out, const RunText& run) const {
    out += start_;
    out += "\"offset\":";
    append_number(out, file_offset(run.first_byte));
    out += ",\"length\":";
    append_number(out, file_length(run.first_byte, run.last_byte));
    out += names_[run.record];
    append_json_string_body(out, run.chars, run.count);
    if (run.score < 0) {
        out += "\"}\n";
        return;
    }
    out += "\",\"also\":[";
    for (std::size_t i = 0; i < run.also_count; ++i) {
        if (i > 0) out += ',';
        const std::u16string other = short_name(run.also[i]);
        out += '"';
        append_json_string_body(out, other.data(), other.size());
        out += '"';
    }
    char score[32];
    const char* const end =
        std::to_chars(score, score + sizeof score, run.score, std::chars_format::fixed, 3).ptr;
    out += "],\"score\":";
    out.append(score, static_cast<std::size_t>(end - score));
    out += "}\n";
}

}  // namespace velmorat
