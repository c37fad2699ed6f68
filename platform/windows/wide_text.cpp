#include "platform/windows/wide_text.h"

#include "platform/utf16_to_utf8.h"

namespace velmorat::platform {

// Windows file names are any sequence of 16-bit units, unpaired surrogates
// included, and the system's own UTF-8 conversion turns those into U+FFFD, so
// a file with such a name could never be opened again. This form keeps every
// unit. Its bytes from 0x80 up only ever stand inside a sequence, so blanks,
// tabs, quotes, '-' and '/' are still the single bytes the parser looks for;
// and removing quotes between two halves of a pair gives back the same units.
std::string narrow_of_wide(const wchar_t* text, std::size_t size) {
    return utf8_of(text, size, LoneSurrogate::keep);
}

std::wstring wide_of_narrow(const std::string& text) {
    std::wstring out;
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
            out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
    }
    return out;
}

}  // namespace velmorat::platform
