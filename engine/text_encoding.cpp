#include "engine/text_encoding.h"

namespace velmorat {
namespace {

bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Writes the code point at p; returns the end of what it wrote.
char* put_code_point(char* p, std::uint32_t c) {
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (c >> 18));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

}  // namespace

void append_utf16le(std::string& out, const char16_t* units, std::size_t count) {
    const std::size_t at = out.size();
    out.resize(at + 2 * count);
    char* p = out.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
        p[2 * i] = static_cast<char>(units[i] & 0xFF);
        p[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
}

void append_utf8(std::string& out, const char16_t* units, std::size_t count) {
    // at most three bytes a unit: a pair of units makes four
    const std::size_t at = out.size();
    out.resize(at + 3 * count);
    char* const start = out.data() + at;
    char* p = start;
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
        } else if (is_high_surrogate(c) && i + 1 < count && is_low_surrogate(units[i + 1])) {
            p = put_code_point(p, 0x10000 + ((c - 0xD800u) << 10) + (units[++i] - 0xDC00u));
        } else if (is_high_surrogate(c) || is_low_surrogate(c)) {
            p = put_code_point(p, 0xFFFD);
        } else {
            p = put_code_point(p, c);
        }
    }
    out.resize(at + static_cast<std::size_t>(p - start));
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
    char digits[16];
    std::size_t n = 0;
    do {
        digits[n++] = "0123456789abcdef"[offset & 0xF];
        offset >>= 4;
    } while (offset != 0);
    std::size_t size = 2;
    while (n > 0) label[size++] = digits[--n];
    append_ascii(out, label, size, utf8);
}

}  // namespace velmorat
