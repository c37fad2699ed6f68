// The inputs after the options: from the process's own words verbatim where
// it has them (POSIX), else split from the line (Windows).
#include "cli/input_words.h"

#include <gtest/gtest.h>

#include "cli/option_parser.h"

namespace velmorat {
namespace {

struct Words {
    std::string line;
    std::vector<platform::ArgumentWord> words;
};

// As platform::command_line and platform::argument_words make them from argv.
Words from_argv(std::vector<std::string> argv) {
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    const int argc = static_cast<int>(pointers.size());
    return {platform::command_line(argc, pointers.data()),
            platform::argument_words(argc, pointers.data())};
}

std::vector<std::string> inputs_of(const std::vector<std::string>& argv) {
    Words w = from_argv(argv);
    Settings settings;
    parse_options(w.line, settings, false);
    return input_words(w.line, w.words);
}

TEST(InputWords, TheWordsAfterTheOptionsAsArgvHasThem) {
    using V = std::vector<std::string>;
    struct Case {
        V argv;
        V inputs;
    };
    for (const Case& c : std::vector<Case>{
             {{"velmorat", "-qds8"}, {}},
             {{"velmorat", "-qds8", "a"}, {"a"}},
             {{"velmorat", "-q", "-d", "--min-length=5", "-s8", "a", "b"}, {"a", "b"}},
             // any byte: quotes, blanks, line ends, bytes that are no UTF-8
             {{"velmorat", "-qds8", "a\"b", "\"", "x y", "new\nline", "\xFF"},
              {"a\"b", "\"", "x y", "new\nline", "\xFF"}},
             // after the first input, options are inputs too; an empty word is one
             {{"velmorat", "-qds8", "a", "-qpm0", "", "--help"}, {"a", "-qpm0", "", "--help"}},
             {{"velmorat", "-qds8", "-", "-"}, {"-", "-"}},
             // a word of letters that ends in one that is not: the rest of it
             {{"velmorat", "-qds1x", "f"}, {"-x", "f"}},
             {{"velmorat", "-q-x"}, {"--x"}},
         }) {
        SCOPED_TRACE(c.argv[1]);
        EXPECT_EQ(inputs_of(c.argv), c.inputs);
    }
}

TEST(InputWords, SplitFromTheLineWhereTheProcessHasNoWords) {
    using V = std::vector<std::string>;
    struct Case {
        std::string line;
        V inputs;
    };
    for (const Case& c : std::vector<Case>{
             {"velmorat -qds8", {}},
             {"velmorat -qds8 a \"b c\" \"\" d", {"a", "b c", "", "d"}},
             {"velmorat /qds8 say\" \"hi.txt", {"say hi.txt"}},
             {"velmorat -qds8 a \"b", {}},  // an odd quote: no usable word at all
         }) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        Settings settings;
        parse_options(line, settings, true);
        EXPECT_EQ(input_words(line, {}), c.inputs);
    }
}

}  // namespace
}  // namespace velmorat
