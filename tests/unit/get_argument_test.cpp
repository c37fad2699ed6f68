/*
 * Checks which word get_argument picks out of a raw command line by index, and with which result
 * code, when quotes, tabs and odd bytes are involved.
 */
#include "cli/get_argument.h"

#include <gtest/gtest.h>

namespace velmorat {
namespace {

TEST(GetArgument, QuotesBlanksAndCodes) {
    struct Case {
        std::string line;
        int index;
        int code;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"prog \"my file.bin\"", 1, 1, "my file.bin"},
        {"prog \"C:\\some dir\\\"\"name.bin\"", 1, 1, "C:\\some dir\\name.bin"},
        {"prog\ta\tb", 2, 1, "b"},
        {"prog \"\"", 1, 4, ""},
        {"prog a", 2, 2, ""},
        {"prog    ", 1, 2, ""},
        {"prog \"a", 1, 3, "unchanged"},
        {"\"my prog\" x", 1, 1, "x"},
        // a tab inside quotes stays a tab, and no byte stands in for a blank
        {"prog \"a\tb c\"", 1, 1, "a\tb c"},
        {"prog \xFE\xFE\"x \xFE\"", 1, 1, "\xFE\xFEx \xFE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The marker shows who wrote last: an unclosed quote (code 3) must leave it untouched,
        // while a missing or empty word (codes 2 and 4) must clear it.
        std::string out = "unchanged";
        EXPECT_EQ(get_argument(c.line, c.index, out), c.code);
        EXPECT_EQ(out, c.out);
    }
}

TEST(GetArgument, LongCommandLinesAreNotCut) {
    // 1,048,576 characters, so a fixed buffer would show.
    const std::string name(1 << 20, 'n');
    std::string out;
    EXPECT_EQ(get_argument("prog " + name, 1, out), ARGUMENT_FOUND);
    EXPECT_EQ(out, name);
}

}  // namespace
}  // namespace velmorat
