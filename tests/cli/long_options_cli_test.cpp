// The long options through the executable: what each one writes and where,
// its exit status, its errors, and its effect on a scan.
#include <gtest/gtest.h>

#include "cli/messages.h"
#include "test_support.h"

namespace velmorat::test {
namespace {

const std::u16string UTF8_NAME = u"utf-8,Unicode (UTF-8)";

OptionError error_of(OptionProblem problem, const std::string& option,
                     const std::string& value = "", const std::vector<std::string>& closest = {}) {
    return {problem, option, value, closest};
}

// A command line, the exit status, standard output and standard error it gives.
struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
};

void expect_runs(const std::vector<Case>& cases, const TempDir& dir) {
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const RunResult r = run_velmorat(c.args, dir.path());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(LongOptions, AnswersErrorsAndScansThroughTheExecutable) {
    TempDir dir;
    dir.write("f", "Hello\nab\nworld wide\n");
    const std::string hello = output_block(UTF8_NAME, u"Hello");
    const std::string world = output_block(UTF8_NAME, u"world wide");
    const std::string usage = usage_text();
    using P = OptionProblem;
    const std::vector<Case> cases = {
        // the answers go to standard output, alone: no banner, no scan, no
        // mode or file needed
        {{"--help"}, 0, help_text(), ""},
        {{"--version"}, 0, version_text(), ""},
        {{"--list-encodings"}, 0, encoding_list_text(), ""},
        {{"-qds8", "--help", "f"}, 0, help_text(), ""},
        {{"-d", "--list-encodings", "--version", "f"}, 0, version_text(), ""},
        {{"--version", "--help"}, 0, help_text(), ""},
        // an option at fault: the usage text and what was wrong, the banner
        // unless a "q" came before it
        {{"--frobnicate", "-qds8", "f"},
         2,
         "",
         banner_text() + usage + option_error_message(error_of(P::unknown_option, "--frobnicate"))},
        {{"-q", "--help=please"},
         2,
         "",
         usage + option_error_message(error_of(P::unexpected_value, "--help", "please"))},
        {{"-qds8", "--min-length", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::missing_value, "--min-length"))},
        {{"-qds8", "--min-length=0", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::bad_min_length, "--min-length", "0"))},
        {{"-qds8", "--min-length=257", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::bad_min_length, "--min-length", "257"))},
        {{"-qds", "--encodings=utf8", "f"},
         2,
         "",
         usage + option_error_message(
                     error_of(P::unknown_encoding, "--encodings", "utf8", {"utf-8", "utf-7"}))},
        {{"-qds", "--encodings=utf-8,999", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::unknown_encoding, "--encodings", "999"))},
        {{"-qds", "--encodings=utf-8,", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::empty_encoding_name, "--encodings", "utf-8,"))},
        {{"-qds8", "--threads=0", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::bad_threads, "--threads", "0"))},
        {{"-qds8", "--threads=1025", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::bad_threads, "--threads", "1025"))},
        {{"-qds8", "--threads=two", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::bad_threads, "--threads", "two"))},
        {{"-qds8", "--range=10", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::bad_range, "--range", "10"))},
        {{"-qds8", "--range=10:5", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::bad_range, "--range", "10:5"))},
        {{"-qds8", "--range=:5", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::bad_range, "--range", ":5"))},
        {{"-qds8", "--range=0x:5", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::bad_range, "--range", "0x:5"))},
        {{"--plan=0", "f"},
         2,
         "",
         banner_text() + usage + option_error_message(error_of(P::bad_plan, "--plan", "0"))},
        {{"-q", "--seam", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::missing_value, "--seam"))},
        {{"-q", "--join=", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::missing_value, "--join"))},
        // a bare "--" is no end of the options: there is no such option
        {{"-qds8", "--", "f"},
         2,
         "",
         usage + option_error_message(error_of(P::unknown_option, "--"))},
        // the scan: options in any order before the file name
        {{"-qds", "--encodings=UTF-8", "f"}, 0, hello + world, ""},
        {{"--encodings=134", "-qds", "f"}, 0, hello + world, ""},
        {{"-qds8", "--min-length=5", "f"}, 0, hello + world, ""},
        {{"-qds8", "--min-length=6", "f"}, 0, world, ""},
        {{"-qds8", "--min-length=2", "f"}, 0, hello + output_block(UTF8_NAME, u"ab") + world, ""},
        // after the file name a word is one more input, whatever it looks like
        {{"-qds8", "f", "--frobnicate"},
         1,
         output_block(u"f: " + UTF8_NAME, u"Hello") +
             output_block(u"f: " + UTF8_NAME, u"world wide"),
         cannot_open_input_message("--frobnicate")},
        {{"-qds8", "--text", "--best", "f"}, 0, hello + world, ""},
        {{"-qds8", "--threads=1", "f"}, 0, hello + world, ""},
        {{"--threads=1024", "-qds8", "f"}, 0, hello + world, ""},
        // ranges: a block belongs to the range holding the byte whose character
        // ended it ("a" at 6 for "Hello"), the end-of-scan flush to the range
        // holding the file's last byte
        {{"-qds8", "--range=0:6", "f"}, 0, "", ""},
        {{"-qds8", "--range=0:7", "f"}, 0, hello, ""},
        {{"-qds8", "--range=0x6:", "f"}, 0, hello + world, ""},
        {{"-qds8", "--range=6:0x14", "f"}, 0, hello + world, ""},
        {{"-qds8", "--range=6:19", "f"}, 0, hello, ""},
        {{"-qds8", "--range=7:19", "f"}, 0, "", ""},
        {{"-qds8", "--range=19:19", "f"}, 0, "", ""},
        {{"-qds8", "--range=20:", "f"}, 0, "", ""},
        {{"-qds8", "--range=100:", "f"}, 0, "", ""},
        // --plan needs no mode, only the file; at most one range per byte
        {{"--plan=3", "f"}, 0, "0:6\n6:13\n13:\n", ""},
        {{"--plan=1"}, 2, "", usage + missing_options_message()},
        {{"-q", "--plan=50", "f"},
         0,
         [] {
             std::string p;
             for (int i = 0; i < 19; ++i)
                 p += std::to_string(i) + ":" + std::to_string(i + 1) + "\n";
             return p + "19:\n";
         }(),
         ""},
        {{"-q", "--plan=2", "missing"},
         1,
         "",
         cannot_open_reason_message("missing", "No such file or directory")},
        // one word with blanks, for the one short name that has them
        {{"-qds", "--encodings=iso 2022 traditional chinese", "f"},
         0,
         output_block(u"ISO 2022 Traditional Chinese", u"Hello") +
             output_block(u"ISO 2022 Traditional Chinese", u"world wide"),
         ""},
        // long options alone choose no mode
        {{"-q", "--min-length=3", "f"}, 2, "", usage + missing_options_message()},
        {{"-qds8", "--min-length=3"}, 2, "", usage + missing_options_message()},
    };
    expect_runs(cases, dir);
}

TEST(LongOptions, WithOneARunSaysWhatIsWrong) {
    // Plain letters take a wrong letter and what follows for a file name and
    // say "Can't open file!" with the usage text, as they always did; with a
    // long option (the text mode has one) the letter is an error before any
    // scan, and a file that does not open says why.
    TempDir dir;
    dir.write("f", "Hello there, world\n");
    OptionError letter;
    letter.problem = OptionProblem::unknown_letter;
    letter.option = "-qdsx0";
    letter.value = "x";
    const std::string hello = "\nutf-8,Unicode (UTF-8)\nHello there, world\n";
    const std::vector<Case> cases = {
        {{"--best", "-qdsx0", "f"}, 2, "", usage_text() + option_error_message(letter)},
        {{"--text", "-q", "-x", "f"},
         2,
         "",
         usage_text() +
             option_error_message(OptionError{OptionProblem::unknown_letter, "-x", "x", {}})},
        {{"--best", "-qdsu8", "missing"},
         1,
         "",
         cannot_open_reason_message("missing", "No such file or directory")},
        {{"--best", "-qdsu8", "."}, 1, "", cannot_open_reason_message(".", "Is a directory")},
        {{"--best", "-qdsu8", "f", "missing"},
         1,
         "\nf: utf-8,Unicode (UTF-8)\nHello there, world\n",
         cannot_open_reason_message("missing", "No such file or directory")},
        {{"-qdsu8", "--min-length=4", "missing"},
         1,
         "",
         cannot_open_reason_message("missing", "No such file or directory")},
        {{"--best", "-qdsu8", "./-qdsx0"},
         1,
         "",
         cannot_open_reason_message("./-qdsx0", "No such file or directory")},
        {{"--best", "-qdsu8", "f"}, 0, hello, ""},
        // a seam record is written by a range only
        {{"-qds8", "--seam=f.seam", "f"}, 2, "", range_failed_message("--seam needs --range")},
    };
    expect_runs(cases, dir);
}

TEST(LongOptions, ShortestRunInEveryOutputMode) {
    TempDir dir;
    dir.write("f", "Hello\nab\nworld wide\n");
    // JSON Lines and UTF-8 blocks
    const RunResult json = run_velmorat({"-qdj8", "--min-length=6", "f"}, dir.path());
    EXPECT_EQ(json.out,
              "{\"offset\":9,\"length\":10,\"encoding\":\"utf-8\",\"name\":\"utf-8,Unicode "
              "(UTF-8)\",\"text\":\"world wide\"}\n");
    const RunResult utf8 = run_velmorat({"-qdsou8", "--min-length=1", "f"}, dir.path());
    EXPECT_EQ(utf8.out,
              "\n\nutf-8,Unicode (UTF-8) @0x0\nHello\n\nutf-8,Unicode (UTF-8) @0x6\nab"
              "\n\nutf-8,Unicode (UTF-8) @0x9\nworld wide");
    // the files of "m" hold only the runs long enough
    const RunResult files = run_velmorat({"-qdmu8", "--min-length=3", "f"}, dir.path());
    EXPECT_EQ(files.status, 0);
    EXPECT_EQ(read_file_bytes(dir.path() / "v_utf-8,Unicode (UTF-8)"),
              "utf-8,Unicode (UTF-8)\nHello\nworld wide");
}

}  // namespace
}  // namespace velmorat::test
