// The one UTF-16 -> UTF-8 conversion and its two policies for a surrogate
// without its other half, the way back from the form that keeps them, and
// the JSON string body, which escapes them instead.
#include "platform/utf16_to_utf8.h"

#include <gtest/gtest.h>

#include "engine/json_sink.h"
#include "platform/utf8_to_utf16.h"

namespace velmorat {
namespace {

TEST(Utf16ToUtf8, PairsJoinLoneSurrogatesFollowThePolicy) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::u16string units;
        std::string replaced;  // LoneSurrogate::replace
        std::string kept;      // LoneSurrogate::keep
    };
    const std::vector<Case> cases = {
        {"one to three bytes", u"A\u00E9\u4E2D\uFFFF", "A\xC3\xA9\xE4\xB8\xAD\xEF\xBF\xBF",
         "A\xC3\xA9\xE4\xB8\xAD\xEF\xBF\xBF"},
        {"a pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"the highest pair", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"a high surrogate at the end", u"a\xD800", "a" + fffd, "a\xED\xA0\x80"},
        {"a high surrogate before a letter", u"\xDBFFz", fffd + "z", "\xED\xAF\xBFz"},
        {"two high surrogates, then a low one", u"\xD800\xD83D\xDE00", fffd + "\xF0\x9F\x98\x80",
         "\xED\xA0\x80\xF0\x9F\x98\x80"},
        {"a low surrogate before a high one", u"\xDC00\xD800", fffd + fffd,
         "\xED\xB0\x80\xED\xA0\x80"},
        {"nothing", u"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8_of(c.units.data(), c.units.size(), LoneSurrogate::replace), c.replaced);
        EXPECT_EQ(utf8_of(c.units.data(), c.units.size(), LoneSurrogate::keep), c.kept);
        EXPECT_EQ(utf16_of_utf8<char16_t>(c.kept), c.units);
        // appending keeps what is there
        std::string out = "x";
        append_utf8(out, c.units.data(), c.units.size(), LoneSurrogate::replace);
        EXPECT_EQ(out, "x" + c.replaced);
    }
}

TEST(JsonStringBody, EscapesAreFourLowercaseHexDigits) {
    const std::u16string units = u"\x01\x1F\"\\\xDABC/\xDFFF\xD83D\xDE00";
    std::string out;
    append_json_string_body(out, units.data(), units.size());
    EXPECT_EQ(out, "\\u0001\\u001f\\\"\\\\\\udabc/\\udfff\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace velmorat
