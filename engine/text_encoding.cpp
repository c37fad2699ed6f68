#include "engine/text_encoding.h"

#include <charconv>

#include "engine/narrow_ascii.h"

namespace velmorat {

void append_utf8_text(std::string& out, const char16_t* units, std::size_t count) {
    static constexpr PlainAscii ASCII{};
    std::size_t used = out.size();
    out.resize(used + UTF8_BYTES_PER_UNIT * count);
    std::size_t i = 0;
    while (i < count) {
        const std::size_t k = narrow_ascii(ASCII, units + i, count - i, out.data() + used);
        used += k;
        i += k;
        // up to the next ASCII unit, so that no pair of surrogates is split
        std::size_t end = i;
        while (end < count && units[end] >= 0x80) ++end;
        if (end == i) continue;
        char* p = out.data() + used;
        for (; i < end; ++i) {
            const std::uint32_t c = units[i];
            if (is_high_surrogate(c) && i + 1 < end && is_low_surrogate(units[i + 1])) {
                p = put_utf8(p, 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u));
            } else if (is_surrogate(c)) {
                p = put_utf8(p, 0xFFFD);
            } else {
                p = put_utf8(p, c);
            }
        }
        used = static_cast<std::size_t>(p - out.data());
    }
    out.resize(used);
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
