// How the characters of a run become output bytes: UTF-16LE (the default) or
// UTF-8, and the labels of their file offsets.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/utf16_to_utf8.h"

namespace velmorat {

// The settings of the text sinks, from the letters "o" and "u".
struct TextFormat {
    bool offsets = false;  // label every string with its file offset
    bool utf8 = false;     // UTF-8 with LF line ends instead of UTF-16LE with CR LF
    // Blocks of lines, as the text mode's UTF-8 output is read on a terminal:
    // one blank line before a block's name, and its text ends its line.
    bool lines = false;
};

inline void append_utf16le(std::string& out, const char16_t* units, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        // the units are UTF-16LE bytes in memory already
        out.append(reinterpret_cast<const char*>(units), 2 * count);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            out += static_cast<char>(units[i] & 0xFF);
            out += static_cast<char>(units[i] >> 8);
        }
    }
}

// Units in UTF-8, a lone surrogate, which UTF-8 cannot carry, as U+FFFD;
// as append_utf8 does, stretches of ASCII many units at a time.
void append_utf8_text(std::string& out, const char16_t* units, std::size_t count);

// Units in the format's encoding; in UTF-8 a lone surrogate becomes U+FFFD.
inline void append_text(std::string& out, const char16_t* units, std::size_t count, bool utf8) {
    if (utf8)
        append_utf8_text(out, units, count);
    else
        append_utf16le(out, units, count);
}

// ASCII text in the format's encoding.
void append_ascii(std::string& out, const char* text, std::size_t size, bool utf8);

// "0x" and the offset in lowercase hexadecimal, in the format's encoding.
void append_offset_label(std::string& out, std::uint64_t offset, bool utf8);

}  // namespace velmorat
