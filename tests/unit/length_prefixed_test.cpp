// The counts of length-prefixed strings (Windows string tables) read through
// UTF-16 become breaks where they chain between two zero units, and text that
// only looks so stays as it is.
#include "text/length_prefixed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmorat::text {
namespace {

// Strings each with its count before it.
std::u32string counted(const std::vector<std::u32string>& strings) {
    std::u32string out;
    for (const std::u32string& s : strings) out += static_cast<char32_t>(s.size()) + s;
    return out;
}

std::u32string marked(std::u32string chars) {
    mark_string_counts(chars.data(), chars.size());
    return chars;
}

TEST(StringCounts, ChainsBetweenZerosBecomeBreaksAndTextStays) {
    const std::u32string B(1, COUNT_BREAK);
    const std::u32string Z(1, U'\0');
    const std::u32string long_one(33, U'x');  // its count reads as "!"
    struct Case {
        const char* what;
        std::u32string chars, expected;
    };
    const std::vector<Case> cases = {
        {"a block of a string table", Z + counted({U"Applications", U"Libraries", long_one}) + Z,
         Z + B + U"Applications" + B + U"Libraries" + B + long_one + Z},
        {"one string whose count is a tab", Z + counted({U"Libraries"}) + Z,
         Z + B + U"Libraries" + Z},
        {"one string whose count reads as a sign stays", Z + counted({long_one}) + Z,
         Z + counted({long_one}) + Z},
        {"a chain that does not land on the zero stays",
         Z + counted({U"Applications", U"Libraries"}) + U"x" + Z,
         Z + counted({U"Applications", U"Libraries"}) + U"x" + Z},
        {"text between zeros stays", Z + U"Hello world, this is text" + Z,
         Z + U"Hello world, this is text" + Z},
        {"no zero after it: the rest may come in the next window",
         Z + counted({U"Applications", U"Libraries"}),
         Z + counted({U"Applications", U"Libraries"})},
        {"several blocks, empty strings between",
         Z + counted({U"One", U"Two"}) + Z + Z + counted({U"Three"}) + Z,
         Z + B + U"One" + B + U"Two" + Z + Z + B + U"Three" + Z},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(marked(c.chars) == c.expected);
    }
}

}  // namespace
}  // namespace velmorat::text
