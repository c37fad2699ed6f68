/*
 * Builds one table entry from a byte sequence and its code point; the list form hands its bytes to
 * the pointer form, which tests the length.
 */
#include "trie_entry.h"

#include "generator_check.h"

namespace velmorat::gen {

TrieEntry make_entry(const std::uint8_t* bytes, std::size_t length, std::uint32_t code_point) {
    require(length >= 1 && length <= MAX_SEQUENCE_LENGTH, "entry", "sequence length out of range");
    TrieEntry entry;
    // Bytes past the length keep the zero of the member initializer.
    for (std::size_t i = 0; i < length; ++i) entry.bytes[i] = bytes[i];
    entry.length = static_cast<std::uint8_t>(length);
    entry.code_point = code_point;
    return entry;
}

TrieEntry make_entry(std::initializer_list<std::uint8_t> bytes, std::uint32_t code_point) {
    return make_entry(bytes.begin(), bytes.size(), code_point);
}

}  // namespace velmorat::gen
