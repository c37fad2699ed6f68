#include "engine/text_encoding.h"

#include <charconv>

namespace velmorat {

void append_utf16le(std::string& out, const char16_t* units, std::size_t count) {
    const std::size_t at = out.size();
    out.resize(at + 2 * count);
    char* p = out.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
        p[2 * i] = static_cast<char>(units[i] & 0xFF);
        p[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
}

void append_ascii(std::string& out, const char* text, std::size_t size, bool utf8) {
    if (utf8) {
        out.append(text, size);
        return;
    }
    for (std::size_t i = 0; i < size; ++i) {
        out += text[i];
        out += '\0';
    }
}

void append_offset_label(std::string& out, std::uint64_t offset, bool utf8) {
    char label[18] = {'0', 'x'};
    const char* const end = std::to_chars(label + 2, label + sizeof label, offset, 16).ptr;
    append_ascii(out, label, static_cast<std::size_t>(end - label), utf8);
}

}  // namespace velmorat
