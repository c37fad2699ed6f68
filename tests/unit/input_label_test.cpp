// The label of an input: its name's UTF-8 read strictly, a byte that is no
// part of a well-formed sequence as U+FFFD.
#include "engine/input_label.h"

#include <gtest/gtest.h>

namespace velmorat {
namespace {

TEST(InputLabel, NameUnits) {
    struct Case {
        std::string name;
        std::u16string units;
    };
    for (const Case& c : std::vector<Case>{
             {"plain.bin", u"plain.bin"},
             {"\xC3\xBC"
              "ber \xE2\x82\xAC",
              u"\xFC"
              u"ber \x20AC"},
             {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
             {"a\xFF"
              "b",
              u"a\xFFFD"
              u"b"},
             {"\xC3", u"\xFFFD"},                                // cut short
             {"\xC0\xAF", u"\xFFFD\xFFFD"},                      // overlong
             {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},            // a surrogate
             {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // above U+10FFFF
             {"\xE2\x82"
              "x",
              u"\xFFFD\xFFFD"
              u"x"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(name_units(c.name), c.units);
    }
    EXPECT_EQ(name_text("a\xFF", true), "a\xFF");
    EXPECT_EQ(name_text("a\xFF", false), std::string("a\0\xFD\xFF", 4));
}

}  // namespace
}  // namespace velmorat
