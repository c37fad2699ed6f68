// The JSON reader the tests of "j" rely on refuses what is not strict JSON,
// so that a sloppy line cannot pass for a good one.
#include "json_object.h"

#include <gtest/gtest.h>

namespace velmorat::test {
namespace {

TEST(JsonObjectReader, ReadsStringsAndIntegers) {
    const auto o =
        parse_json_object(R"({"offset":4294967312,"text":"a\"b\\c\/\u00e9\ud800\ud83d\ude00)"
                          "\xC3\xA9\xF0\x9F\x98\x80\"}");
    ASSERT_TRUE(o.has_value());
    ASSERT_EQ(o->size(), 2u);
    EXPECT_EQ((*o)[0].first, "offset");
    EXPECT_FALSE((*o)[0].second.is_string);
    EXPECT_EQ((*o)[0].second.number, 4294967312u);
    EXPECT_EQ((*o)[1].second.text, u"a\"b\\c/\u00e9\xD800\xD83D\xDE00\u00e9\xD83D\xDE00");
}

// The library the reader stands on refuses lone surrogate escapes, which
// velmorat writes; the reader carries them past it, and must not mistake a
// backslash in the text for one.
TEST(JsonObjectReader, LoneSurrogatesAndBackslashesComeBackAsTheirUnits) {
    struct Case {
        const char* body;  // of the string
        std::u16string text;
    };
    for (const Case& c : std::vector<Case>{
             {R"(\\ud800)", u"\\ud800"},
             {R"(\\\ud800)", u"\\\xD800"},
             {R"(\\\\ud800)", u"\\\\ud800"},
             {R"(\u005cud800)", u"\\ud800"},
             {R"(\u005C\ud800)", u"\\\xD800"},
             {R"(a\udc00\ud800b)",
              u"a\xDC00\xD800"
              u"b"},
             {R"(\ud800\ud83d\ude00\udbff)", u"\xD800\xD83D\xDE00\xDBFF"},
             {R"(\ud83d\u0041)",
              u"\xD83D"
              u"A"},
         }) {
        SCOPED_TRACE(c.body);
        std::string error;
        const auto o = parse_json_object(std::string("{\"t\":\"") + c.body + "\"}", &error);
        ASSERT_TRUE(o.has_value()) << error;
        EXPECT_EQ((*o)[0].second.text, c.text);
    }
}

TEST(JsonObjectReader, RefusesWhatIsNotStrictJson) {
    for (const std::string line : {
             R"({"a":1)",                 // unterminated
             R"({"a":1}x)",               // trailing bytes
             R"({"a":01})",               // leading zero
             R"({"a":1.5})",              // not an integer
             R"({"a":-1})",               // negative
             R"({"a":"x\q"})",            // bad escape
             R"({"a":"\u12g4"})",         // bad hex
             "{\"a\":\"tab\there\"}",     // raw control character
             "{\"a\":\"\xC0\xAF\"}",      // overlong UTF-8
             "{\"a\":\"\xED\xA0\x80\"}",  // surrogate encoded in UTF-8
             "{\"a\":\"\xE4\xB8\"}",      // cut UTF-8 sequence
             R"({"a":1,"a":2})",          // duplicate key
             R"({'a':1})",                // single quotes
             R"({"a":1,})",               // trailing comma
             R"({"a":true})",             // not a value velmorat writes
             R"({"a":null})",
             R"({"a":{"b":1}})",
             R"({"a":[1]})",
             R"("a")",                         // not an object
             R"({"a":18446744073709551616})",  // beyond 64 bits
             R"({"\ud800":1})",                // not an ASCII key
         }) {
        std::string error;
        EXPECT_FALSE(parse_json_object(line, &error).has_value()) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

}  // namespace
}  // namespace velmorat::test
