/*
 * Builds one-byte tables in steps: a mapping file becomes a map of 256 slots, lists of changes are
 * applied to it, and the result is filtered into entries. NO_CHAR marks an open slot throughout,
 * which is how a byte mapped twice is noticed and how a change says that it expects nothing in the
 * base. The change builders only make lists; apply_changes compares them with the map. The later
 * checks read the filtered entries, where an open byte and a dropped character look the same.
 */
#include "single_byte_rules.h"

#include <cstdio>

#include "generator_check.h"
#include "mapping_file.h"

namespace velmorat::gen {
namespace {

std::string hex_byte(std::uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

std::string code_point_text(std::uint32_t cp) {
    if (cp == NO_CHAR) return "none";
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", cp);
    return text;
}

}  // namespace

ByteMap empty_byte_map() {
    ByteMap map;
    map.fill(NO_CHAR);
    return map;
}

ByteMap read_byte_map(const std::string& name) {
    ByteMap map = empty_byte_map();
    for (const MappingLine& line : read_mapping(name)) {
        require(line.bytes.size() == 1, name, "a mapping line that is not one byte");
        const std::uint8_t b = line.bytes[0];
        require(map[b] == NO_CHAR, name, "byte " + hex_byte(b) + " mapped twice");
        map[b] = line.code_point;
    }
    return map;
}

// Each change expects NO_CHAR, so filling a byte that the base already maps stops the build in
// apply_changes. The span {0x8F, 0x90} gives U+008F and U+0090.
Changes c1_fill(std::initializer_list<ByteSpan> spans) {
    Changes out;
    for (const ByteSpan& span : spans)
        for (unsigned b = span.first; b <= span.last; ++b) {
            require(b >= 0x80 && b <= 0x9F, "C1 fill", "byte outside 0x80..0x9F");
            out.push_back({static_cast<std::uint8_t>(b), NO_CHAR, b});
        }
    return out;
}

Changes consecutive(std::initializer_list<ByteSpan> spans, std::uint32_t from,
                    std::uint32_t first_to) {
    Changes out;
    // The target runs on across spans, so gaps between them use up no code points. The loop
    // variable below is unsigned because a std::uint8_t would wrap and never pass a last byte of
    // 0xFF.
    std::uint32_t to = first_to;
    for (const ByteSpan& span : spans)
        for (unsigned b = span.first; b <= span.last; ++b)
            out.push_back({static_cast<std::uint8_t>(b), from, to++});
    return out;
}

Changes one(std::uint8_t byte, std::uint32_t from, std::uint32_t to) { return {{byte, from, to}}; }

Changes changes(std::initializer_list<Changes> groups) {
    Changes out;
    for (const Changes& g : groups) out.insert(out.end(), g.begin(), g.end());
    return out;
}

void apply_changes(const std::string& table, ByteMap& map, const Changes& changes) {
    // Changes take effect in list order, so a second change to the same byte must expect what the
    // first one wrote.
    for (const ByteChange& c : changes) {
        require(map[c.byte] == c.from, table,
                "base holds " + code_point_text(map[c.byte]) + " at " + hex_byte(c.byte) +
                    ", the change expects " + code_point_text(c.from));
        map[c.byte] = c.to;
    }
}

EntryList one_byte_entries(const ByteMap& map) {
    EntryList entries;
    for (unsigned b = 0; b < 256; ++b) {
        const std::uint32_t c = map[b];
        if (c == NO_CHAR || c < 0x20) continue;
        // An EBCDIC page has its question mark at 0x6F, which gives no entry; a page in ASCII
        // order keeps the one at 0x3F.
        if (c == 0x3F && b != 0x3F) continue;
        entries.push_back(make_entry({static_cast<std::uint8_t>(b)}, c));
    }
    return entries;
}

std::uint32_t entry_of(const EntryList& entries, std::uint8_t byte) {
    for (const TrieEntry& e : entries)
        if (e.length == 1 && e.bytes[0] == byte) return e.code_point;
    return NO_CHAR;
}

void require_entry(const std::string& table, const EntryList& entries, std::uint8_t byte,
                   std::uint32_t expected) {
    const std::uint32_t actual = entry_of(entries, byte);
    require(actual == expected, table,
            hex_byte(byte) + " gives " + code_point_text(actual) + ", expected " +
                code_point_text(expected));
}

const std::vector<ByteChange>& ebcdic_control_entries() {
    static const std::vector<ByteChange> controls = [] {
        std::vector<ByteChange> list = {
            {0x04, 0, 0x9C}, {0x06, 0, 0x86}, {0x07, 0, 0x7F}, {0x08, 0, 0x97}, {0x09, 0, 0x8D},
            {0x0A, 0, 0x8E}, {0x14, 0, 0x9D}, {0x15, 0, 0x85}, {0x17, 0, 0x87}, {0x1A, 0, 0x92},
            {0x1B, 0, 0x8F}, {0x30, 0, 0x90}, {0x31, 0, 0x91}, {0x3E, 0, 0x9E}, {0xFF, 0, 0x9F},
        };
        // 0x20..0x24 give U+0080..U+0084 and 0x28..0x2C give U+0088..U+008C. The 15 listed, 10
        // from this loop and 8 from the next make 33: DEL and the 32 C1 controls.
        for (std::uint8_t i = 0; i < 5; ++i) {
            list.push_back({static_cast<std::uint8_t>(0x20 + i), 0, 0x80u + i});
            list.push_back({static_cast<std::uint8_t>(0x28 + i), 0, 0x88u + i});
        }
        for (std::uint8_t i = 0; i < 4; ++i) {
            list.push_back({static_cast<std::uint8_t>(0x33 + i), 0, 0x93u + i});
            list.push_back({static_cast<std::uint8_t>(0x38 + i), 0, 0x98u + i});
        }
        return list;
    }();
    return controls;
}

void require_ebcdic_controls(const std::string& table, const EntryList& entries) {
    ByteMap expected = empty_byte_map();
    // Bytes outside the list stay NO_CHAR in the expected map, so an extra entry below 0x40 stops
    // the build just as a missing one does.
    for (const ByteChange& c : ebcdic_control_entries()) expected[c.byte] = c.to;
    require(ebcdic_control_entries().size() == 33, table, "EBCDIC control list");
    for (unsigned b = 0; b < 0x40; ++b)
        require_entry(table, entries, static_cast<std::uint8_t>(b), expected[b]);
    require_entry(table, entries, 0xFF, expected[0xFF]);
}

}  // namespace velmorat::gen
