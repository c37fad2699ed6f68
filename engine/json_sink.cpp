#include "engine/json_sink.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/encoding_names.h"
#include "engine/input_label.h"
#include "engine/narrow_ascii.h"
#include "engine/stream_position.h"
#include "engine/text_encoding.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

// \u and four lowercase hexadecimal digits.
char* put_escape(char* p, char16_t c) {
    static constexpr char HEX[] = "0123456789abcdef";
    *p++ = '\\';
    *p++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4) *p++ = HEX[(c >> shift) & 15];
    return p;
}

}  // namespace

// Whether an ASCII unit needs more than itself in a JSON string.
constexpr std::array<bool, 128> JSON_SPECIAL = [] {
    std::array<bool, 128> special{};
    for (int c = 0; c < 0x20; ++c) special[c] = true;
    special['"'] = special['\\'] = true;
    return special;
}();

void append_json_string_body(std::string& out, const char16_t* units, std::size_t count) {
    static constexpr PlainAscii PLAIN{0x20, u'"', u'\\'};
    // Room for three bytes a unit, the most any takes but an escape, which
    // makes room for its other three first; and one byte more, for the last
    // unit's four-byte store.
    std::size_t used = out.size();
    out.resize(used + UTF8_BYTES_PER_UNIT * count + 1);
    char* base = out.data();
    std::size_t plain_seen = 0;  // ASCII units just before i and i itself
    for (std::size_t i = 0; i < count;) {
        const char16_t c = units[i];
        // one test for all that needs care, seldom true: the text goes on
        // without a branch that depends on the script of each unit
        const bool special = (c < 0x80 && JSON_SPECIAL[c & 0x7F]) || is_surrogate(c);
        if (!special) {
            plain_seen = c < 0x80 ? plain_seen + 1 : 0;
            if (plain_seen >= PLAIN_BEFORE_KERNEL && count - i >= PLAIN_BEFORE_KERNEL) {
                // a stretch of ASCII text, likely to go on
                const std::size_t k = narrow_ascii(PLAIN, units + i, count - i, base + used);
                used += k;
                i += k;
                plain_seen = 0;
                continue;
            }
            used = static_cast<std::size_t>(put_bmp_utf8(base + used, c) - base);
            ++i;
            continue;
        }
        plain_seen = 0;
        char* p = base + used;
        if (c == u'"' || c == u'\\') {
            *p++ = '\\';
            *p++ = static_cast<char>(c);
            ++i;
        } else if (is_high_surrogate(c) && i + 1 < count && is_low_surrogate(units[i + 1])) {
            p = put_utf8(p, 0x10000 + ((std::uint32_t{c} - 0xD800) << 10) +
                                (std::uint32_t{units[i + 1]} - 0xDC00));
            i += 2;
        } else {
            // control characters, and lone surrogates, which are never left plain
            out.resize(out.size() + 3);
            base = out.data();
            p = put_escape(base + used, c);
            ++i;
        }
        used = static_cast<std::size_t>(p - base);
    }
    out.resize(used);
}

std::u16string short_name(int record) {
    const std::u16string_view name = encoding_name(record);
    return std::u16string(name.substr(0, name.find(u',')));
}

JsonSink::JsonSink(OutputBuffer& out) : out_(out) {
    names_.reserve(ENCODING_COUNT);
    quoted_names_.reserve(ENCODING_COUNT);
    for (int r = 0; r < ENCODING_COUNT; ++r) {
        const std::u16string shorter = short_name(r);
        const std::u16string_view full = encoding_name(r);
        std::string part = ",\"encoding\":\"";
        append_json_string_body(part, shorter.data(), shorter.size());
        std::string text_part = part + "\",\"text\":\"";
        text_names_.push_back(std::move(text_part));
        part += "\",\"name\":\"";
        append_json_string_body(part, full.data(), full.size());
        part += "\",\"text\":\"";
        names_.push_back(std::move(part));
        std::string quoted = "\"";
        append_json_string_body(quoted, shorter.data(), shorter.size());
        quoted += '"';
        quoted_names_.push_back(std::move(quoted));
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
    // Up to its text the object is made of known pieces, most of a short
    // string's object: sized first and copied in one go.
    static constexpr std::string_view OFFSET = "\"offset\":";
    static constexpr std::string_view LENGTH = ",\"length\":";
    char offset[20], length[20];
    const char* const offset_end =
        std::to_chars(offset, offset + sizeof offset, file_offset(run.first_byte)).ptr;
    const char* const length_end =
        std::to_chars(length, length + sizeof length, file_length(run.first_byte, run.last_byte))
            .ptr;
    // (The text mode's objects name the encoding by its short name only:
    // --list-encodings has the full ones.)
    const std::string& name = run.score < 0 ? names_[run.record] : text_names_[run.record];
    const auto put = [](char* to, const char* from, std::size_t size) {
        std::memcpy(to, from, size);
        return to + size;
    };
    const std::size_t at = out.size();
    out.resize(at + start_.size() + OFFSET.size() + static_cast<std::size_t>(offset_end - offset) +
               LENGTH.size() + static_cast<std::size_t>(length_end - length) + name.size());
    char* to = put(out.data() + at, start_.data(), start_.size());
    to = put(to, OFFSET.data(), OFFSET.size());
    to = put(to, offset, static_cast<std::size_t>(offset_end - offset));
    to = put(to, LENGTH.data(), LENGTH.size());
    to = put(to, length, static_cast<std::size_t>(length_end - length));
    put(to, name.data(), name.size());
    append_json_string_body(out, run.chars, run.count);
    if (run.score < 0) {
        out += "\"}\n";
        return;
    }
    char score[32];
    const char* const end =
        std::to_chars(score, score + sizeof score, run.score, std::chars_format::fixed, 3).ptr;
    out += "\",\"score\":";
    out.append(score, static_cast<std::size_t>(end - score));
    char alike[20];
    const char* const alike_end = std::to_chars(alike, alike + sizeof alike, run.also_count).ptr;
    out += ",\"alike\":";
    out.append(alike, static_cast<std::size_t>(alike_end - alike));
    if (list_also_) {
        out += ",\"also\":[";
        for (std::size_t i = 0; i < run.also_count; ++i) {
            if (i > 0) out += ',';
            out += quoted_names_[static_cast<std::size_t>(run.also[i])];
        }
        out += ']';
    }
    out += "}\n";
}

}  // namespace velmorat
