// UTF-8 back to UTF-16, for the places that need the units a text was made
// of: Windows names, which the command line carries as WTF-8, and the tests.
// Like platform/utf16_to_utf8.h, dependency-free and usable from any layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmorat {

// The units of UTF-8 in its generalised form (WTF-8): a four-byte sequence
// becomes a surrogate pair, the three-byte sequence of a surrogate that
// surrogate alone. It reads what utf16_to_utf8.h writes and checks nothing:
// a stray continuation byte becomes the unit of its value, the missing bytes
// of a cut sequence count as zero bits. Unit is char16_t or, on Windows,
// wchar_t.
template <class Unit>
std::basic_string<Unit> utf16_of_utf8(std::string_view text) {
    std::basic_string<Unit> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) -> std::uint32_t {
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) & 0x3F : 0;
        };
        const std::uint32_t lead = static_cast<unsigned char>(text[i]);
        std::uint32_t c;
        if (lead < 0xC0) {
            c = lead;
            i += 1;
        } else if (lead < 0xE0) {
            c = ((lead & 0x1F) << 6) | byte(1);
            i += 2;
        } else if (lead < 0xF0) {
            c = ((lead & 0x0F) << 12) | (byte(1) << 6) | byte(2);
            i += 3;
        } else {
            c = ((lead & 0x07) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
            i += 4;
        }
        if (c >= 0x10000) {
            out += static_cast<Unit>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<Unit>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<Unit>(c);
        }
    }
    return out;
}

}  // namespace velmorat
