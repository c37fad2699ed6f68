// UTF-16 to UTF-8, the one conversion every layer uses: output text in the
// sinks, file names on POSIX, the command line and file names on Windows.
// It lives here, at the bottom, because the platform layer itself needs it;
// it uses no OS header and includes nothing of the project, so any layer and
// the table generator can include it. Header only, so that the sinks' hot
// loop is inlined where it runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmorat {

constexpr bool is_high_surrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool is_surrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// What becomes of a surrogate without its other half. A pair is always one
// four-byte sequence.
enum class LoneSurrogate {
    // U+FFFD: text for people and their tools, which must be valid UTF-8.
    replace,
    // Its own three-byte sequence, the generalised form (WTF-8): names, which
    // must come back as the units they were, whatever those are.
    keep,
};

// Room one unit can take: three bytes (a pair of units makes four).
constexpr std::size_t UTF8_BYTES_PER_UNIT = 3;

// Writes the UTF-8 sequence of code point c (up to U+10FFFF) at p; returns
// the end of what it wrote. Byte is char or std::uint8_t.
template <class Byte>
Byte* put_utf8(Byte* p, std::uint32_t c) {
    if (c < 0x80) {
        *p++ = static_cast<Byte>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<Byte>(0xC0 | (c >> 6));
        *p++ = static_cast<Byte>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<Byte>(0xE0 | (c >> 12));
        *p++ = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<Byte>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<Byte>(0xF0 | (c >> 18));
        *p++ = static_cast<Byte>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<Byte>(0x80 | (c & 0x3F));
    }
    return p;
}

// Appends the UTF-8 of count 16-bit units: char16_t, or wchar_t on Windows.
template <class Unit>
void append_utf8(std::string& out, const Unit* units, std::size_t count, LoneSurrogate lone) {
    const std::size_t at = out.size();
    out.resize(at + UTF8_BYTES_PER_UNIT * count);
    char* const start = out.data() + at;
    char* p = start;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t c = static_cast<std::uint16_t>(units[i]);
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
        } else if (is_high_surrogate(c) && i + 1 < count &&
                   is_low_surrogate(static_cast<std::uint16_t>(units[i + 1]))) {
            const std::uint32_t low = static_cast<std::uint16_t>(units[++i]);
            p = put_utf8(p, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        } else if (is_surrogate(c) && lone == LoneSurrogate::replace) {
            p = put_utf8(p, 0xFFFD);
        } else {
            p = put_utf8(p, c);
        }
    }
    out.resize(at + static_cast<std::size_t>(p - start));
}

template <class Unit>
std::string utf8_of(const Unit* units, std::size_t count, LoneSurrogate lone) {
    std::string out;
    append_utf8(out, units, count, lone);
    return out;
}

}  // namespace velmorat
