/*
 * Turns an input name of arbitrary bytes into text for the output. name_units asks sequence_length
 * whether a well-formed UTF-8 sequence starts at the current byte, then decodes it or puts U+FFFD
 * for that one byte. name_text needs this only for UTF-16LE and copies the bytes unchanged for
 * UTF-8. No name is refused, and an empty one gives empty text.
 */
#include "engine/input_label.h"

#include <cstdint>

#include "engine/text_encoding.h"

namespace velmorat {
namespace {

constexpr char16_t REPLACEMENT = u'\xFFFD';

bool continues(std::string_view text, std::size_t i) {
    return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
}

// The length of the well-formed sequence at i, or 0. The second byte's range
// keeps out overlong forms, surrogates and code points above U+10FFFF.
std::size_t sequence_length(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const unsigned lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + 1 >= text.size() || at(1) < low || at(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!continues(text, i + k)) return 0;
    return length;
}

}  // namespace

std::u16string name_units(std::string_view name) {
    std::u16string units;
    units.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = sequence_length(name, i);
        // Only one byte is skipped, so E2 82 41 gives U+FFFD twice and then A.
        if (length == 0) {
            units += REPLACEMENT;
            ++i;
            continue;
        }
        std::uint32_t c = static_cast<unsigned char>(name[i]);
        // Keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        if (length > 1) c &= 0x7Fu >> length;
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(name[i + k]) & 0x3Fu);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction, which gives D83D and DE00.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
        i += length;
    }
    return units;
}

std::string name_text(std::string_view name, bool utf8) {
    if (utf8) return std::string(name);
    const std::u16string units = name_units(name);
    std::string text;
    append_utf16le(text, units.data(), units.size());
    return text;
}

}  // namespace velmorat
