// The trie walk: failure links, broken sequences, and the Unicode tables'
// characteristic inputs.
#include "tables/decoder_step.h"

#include <gtest/gtest.h>

#include "build_trie.h"
#include "tables/catalogue.h"
#include "test_support.h"

namespace velmorat::test {
namespace {

using gen::make_entry;

std::vector<TrieNode> worked_example() {
    return gen::build_trie({make_entry({0x41}, 0x41), make_entry({0x42, 0x41}, 0xC0),
                            make_entry({0x42, 0x42, 0x41}, 0xC1), make_entry({0x43, 0x41}, 0xC2),
                            make_entry({0x43, 0x42}, 0xC3)});
}

struct WalkCase {
    const char* bytes;
    std::vector<DecodedChar> expected;
};

TEST(DecoderStep, FollowsFailureLinksDownToTheRoot) {
    const auto trie = worked_example();
    const std::vector<WalkCase> cases = {
        // the second 43 breaks 43.. and begins 43 41
        {"\x43\x43\x41", {{2, 2, 0xC2}}},
        // the third 42 fails at 42 42 and matches below 42 through the failure link
        {"\x42\x42\x42\x41", {{3, 3, 0xC1}}},
        // 43 fails twice, reaches the root and begins 43 41 there
        {"\x42\x42\x43\x41", {{3, 2, 0xC2}}},
        // a byte that begins nothing changes nothing
        {"\x44\x41\x44\x42\x41", {{1, 1, 0x41}, {4, 2, 0xC0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(decode_all(trie.data(), c.bytes), c.expected);
    }
}

TEST(DecoderStep, UnicodeTables) {
    struct Case {
        int record;
        std::string bytes;
        std::vector<DecodedChar> expected;
    };
    const std::vector<Case> cases = {
        {UTF8, "\xE4\xB8\xAD", {{2, 3, 0x4E2D}}},
        {UTF8, "\xC3\xA9", {{1, 2, 0xE9}}},
        {UTF8, "\xEF\xBF\xBF", {{2, 3, 0xFFFF}}},
        // encoded surrogate, four-byte form, overlong form: nothing
        {UTF8, "\xED\xA0\x80", {}},
        {UTF8, "\xF0\x9F\x98\x80", {}},
        {UTF8, "\xC0\x80", {}},
        {UTF8, "a\tb\r\nc", {{0, 1, 'a'}, {2, 1, 'b'}, {5, 1, 'c'}}},
        {ULE01, std::string("A\0B\0", 4), {{1, 2, 'A'}, {3, 2, 'B'}}},
        // the second A breaks the pair of the first and begins its own: text
        // at an odd offset is read in step
        {ULE01, std::string("AA\0", 3), {{2, 2, 'A'}}},
        {ULE51, "\x4E\x2D", {{1, 2, 0x4E2D}}},
        {ULE51, "\x2D\x4E", {}},
        // 00 is a high byte and a low byte in ULE03: 01 after 'A' 00 fails over
        {ULE03, std::string("A\0\x01", 3), {{1, 2, 'A'}}},
        {ULE03, std::string("\x01\x01", 2), {{1, 2, 0x101}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.record) + ": " + c.bytes);
        EXPECT_EQ(decode_all(c.record, c.bytes), c.expected);
    }
}

TEST(DecoderStep, HelloInUtf16ByTableFamily) {
    const std::string hello("H\0e\0l\0l\0o\0", 10);
    for (int r = ULE01; r < ULE51; ++r) EXPECT_EQ(decode_text(r, hello), u"Hello") << r;
    for (int r = UBE01; r < UBE01 + 50; ++r) EXPECT_EQ(decode_text(r, hello), u"ello") << r;
    EXPECT_EQ(decode_text(ULE51, hello), u"\x4800\x6500\x6C00\x6C00\x6F00");
    // in the little-endian tables each character ends at its high byte
    EXPECT_EQ(decode_all(ULE01, hello)[4], (DecodedChar{9, 2, 'o'}));
}

}  // namespace
}  // namespace velmorat::test
