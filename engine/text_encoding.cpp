/*
 * Appends text to an output string as UTF-8, or ASCII as either single bytes or two-byte units.
 * The UTF-8 path first grows the string to the worst case, writes through a raw pointer and then
 * cuts it to the bytes used. The offset label goes through append_ascii and so follows the chosen
 * encoding.
 */
#include "engine/text_encoding.h"

#include <charconv>

#include "engine/narrow_ascii.h"

namespace velmorat {

void append_utf8_text(std::string& out, const char16_t* units, std::size_t count) {
    static constexpr PlainAscii ASCII{};
    // one byte more, for the last unit's four-byte store
    std::size_t used = out.size();
    out.resize(used + UTF8_BYTES_PER_UNIT * count + 1);
    char* const base = out.data();
    std::size_t plain_seen = 0;  // ASCII units just before i and i itself
    for (std::size_t i = 0; i < count;) {
        const std::uint32_t c = units[i];
        if (!is_surrogate(c)) {
            plain_seen = c < 0x80 ? plain_seen + 1 : 0;
            if (plain_seen >= PLAIN_BEFORE_KERNEL && count - i >= PLAIN_BEFORE_KERNEL) {
                // a stretch of ASCII text, likely to go on
                const std::size_t k = narrow_ascii(ASCII, units + i, count - i, base + used);
                used += k;
                i += k;
                // Starting the count over keeps the kernel from being tried again until enough
                // ASCII units have passed.
                plain_seen = 0;
                continue;
            }
            used = static_cast<std::size_t>(put_bmp_utf8(base + used, c) - base);
            ++i;
            continue;
        }
        plain_seen = 0;
        char* p = base + used;
        if (is_high_surrogate(c) && i + 1 < count && is_low_surrogate(units[i + 1])) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            p = put_utf8(p, 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            i += 2;
        } else {
            p = put_utf8(p, 0xFFFD);
            ++i;
        }
        used = static_cast<std::size_t>(p - base);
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
    // Room for the prefix and the 16 hexadecimal digits a 64-bit offset can need; to_chars writes
    // no terminator, so the length comes from its end pointer.
    char label[18] = {'0', 'x'};
    const char* const end = std::to_chars(label + 2, label + sizeof label, offset, 16).ptr;
    append_ascii(out, label, static_cast<std::size_t>(end - label), utf8);
}

}  // namespace velmorat
