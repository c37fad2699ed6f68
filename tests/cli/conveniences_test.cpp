// The letters "o" (file offsets), "u" (UTF-8 output) and "j" (JSON Lines)
// through the executable: exact bytes, offsets beyond 4 GiB, and the JSON
// read back with a strict parser.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "json_object.h"
#include "test_support.h"

namespace velmorat::test {
namespace {

using namespace std::string_literals;

// The whole name line, which heads each block and each output file. UTF8_FILE is the same text
// behind "v_", the name of the file that "m" writes, so the two constants have to change together.
const std::u16string UTF8_NAME = u"utf-8,Unicode (UTF-8)";
const std::string UTF8_FILE = "v_utf-8,Unicode (UTF-8)";

// Lower-case digits without padding, the form the tests expect after "@" and before the tab. The
// longest result, "0x" with 16 digits and the terminating zero, takes 19 of the 24 bytes.
std::string hex(std::uint64_t n) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(n));
    return text;
}

// Copies char by char without decoding, so the input must be ASCII: a byte from 0x80 up would
// become a wrong UTF-16 unit.
std::u16string widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// "Hello" at offset 3, then 300 letters at offset 20: a string that comes
// out in a block of 256 characters and one of 44.
const std::string HELLO_AND_LONG = "ab\0Hello\0"s + std::string(11, '\0') + std::string(300, 'a');

// Splits at line feeds and leaves them out. An unterminated last line fails the test and is
// dropped, while empty text gives no lines and no failure, so callers have to check the count
// themselves.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        EXPECT_NE(end, std::string::npos) << "last line without its line end";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Every line of a "j" run as an object with the five members in order.
struct JsonRun {
    std::uint64_t offset, length;
    std::u16string encoding, name, text;
};

// Failures here don't stop the test: a line that does not parse, or has the wrong number of
// members, is reported and skipped. The result can therefore be shorter than the output, and
// callers compare its size before they index into it.
std::vector<JsonRun> parse_json_lines(const std::string& out) {
    std::vector<JsonRun> runs;
    for (const std::string& line : lines_of(out)) {
        std::string error;
        const auto object = parse_json_object(line, &error);
        EXPECT_TRUE(object.has_value()) << error << ": " << line;
        if (!object) continue;
        const std::vector<std::string> keys = {"offset", "length", "encoding", "name", "text"};
        EXPECT_EQ(object->size(), keys.size()) << line;
        // The loop and the push_back below index all five members, so an object of another size
        // must not get that far.
        if (object->size() != keys.size()) continue;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ((*object)[i].first, keys[i]) << line;
            // The first two members, offset and length, must be JSON numbers and the other three
            // strings.
            EXPECT_EQ((*object)[i].second.is_string, i >= 2) << line;
        }
        runs.push_back({(*object)[0].second.number, (*object)[1].second.number,
                        (*object)[2].second.text, (*object)[3].second.text,
                        (*object)[4].second.text});
    }
    return runs;
}

TEST(Offsets, NameLineOfEveryBlockEndsInTheOffsetOfItsFirstCharacter) {
    // "ab" at offset 0 gives no block, being shorter than the default shortest run of four. The
    // 300 letters start at 20 = 0x14, and their second block at 20 + 256 = 276 = 0x114 with the
    // remaining 44.
    const RunResult r = run_on_bytes("-qdso8", HELLO_AND_LONG);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // the continuation block carries the offset of its own first character
    EXPECT_EQ(r.out, output_block(UTF8_NAME + u" @0x3", u"Hello") +
                         output_block(UTF8_NAME + u" @0x14", std::u16string(256, u'a')) +
                         output_block(UTF8_NAME + u" @0x114", std::u16string(44, u'a')));
    // without "o" the blocks are as they always were
    EXPECT_EQ(run_on_bytes("-qds8", HELLO_AND_LONG).out,
              output_block(UTF8_NAME, u"Hello") +
                  output_block(UTF8_NAME, std::u16string(256, u'a')) +
                  output_block(UTF8_NAME, std::u16string(44, u'a')));
}

TEST(Offsets, EachLineOfAFileBeginsWithTheOffsetAndATab) {
    TempDir dir;
    // HELLO_AND_LONG is 320 bytes long, so the line feed is at 320, the zeros fill 321 to 325 and
    // "tail" starts at 326 = 0x146.
    dir.write("in.bin", HELLO_AND_LONG + "\n" + std::string(5, '\0') + "tail");
    const RunResult r = run_velmorat({"-qdmo8", "in.bin"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, UTF8_FILE + "\r\n");
    // In a file the 300 letters stay on one line with one offset, unlike the blocks of standard
    // output. The line end comes before each string and not after it, so the file ends right after
    // "tail".
    EXPECT_EQ(read_file_bytes(dir.path() / UTF8_FILE),
              "\xFF\xFE" + utf16le(UTF8_NAME + u"\r\n0x3\tHello\r\n0x14\t" +
                                   std::u16string(300, u'a') + u"\r\n0x146\ttail"));
}

TEST(Utf8Output, BlocksAreUtf8WithLfLineEnds) {
    // The literal is split after \x9F because a hex escape takes every hex digit that follows, and
    // the "e" would become part of it.
    const std::string input =
        "Hello\nStra\xC3\x9F"
        "e \xE4\xB8\xAD\xE6\x96\x87\n";
    const std::string name = "utf-8,Unicode (UTF-8)";
    // Drops the six bytes of "Hello\n" and the final line feed. What is left is the second string,
    // which starts at offset 6 and so appears as "@0x6".
    const std::string second = input.substr(6, input.size() - 7);
    struct Case {
        std::vector<std::string> options;
        std::string expected;
    };
    // "o" and "u" must give the same bytes in either order, and letters spread over separate words
    // must work like letters in one word.
    const std::vector<Case> cases = {
        {{"-qdsu8"}, "\n\n" + name + "\nHello\n\n" + name + "\n" + second},
        {{"-qdsou8"}, "\n\n" + name + " @0x0\nHello\n\n" + name + " @0x6\n" + second},
        {{"-qdsuo8"}, "\n\n" + name + " @0x0\nHello\n\n" + name + " @0x6\n" + second},
        {{"-q", "-d", "-s", "-o", "-u", "-8"},
         "\n\n" + name + " @0x0\nHello\n\n" + name + " @0x6\n" + second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[0]);
        TempDir dir;
        dir.write("in.bin", input);
        std::vector<std::string> args = c.options;
        args.push_back("in.bin");
        const RunResult r = run_velmorat(args, dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.expected);
    }
}

TEST(Utf8Output, FilesAndTheirListAreUtf8WithoutByteOrderMark) {
    TempDir dir;
    dir.write("in.bin",
              "Hello\nStra\xC3\x9F"
              "e\n");
    for (const std::string options : {"-qdmu8", "-qdmou8"}) {
        SCOPED_TRACE(options);
        const RunResult r = run_velmorat({options, "in.bin"}, dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, UTF8_FILE + "\n");
        // Without "o" both prefixes are empty and the lines hold the text alone. The second string
        // starts after the six bytes of "Hello\n", hence 0x6.
        const std::string o0 = options == "-qdmou8" ? "0x0\t" : "", o6 = o0.empty() ? "" : "0x6\t";
        EXPECT_EQ(read_file_bytes(dir.path() / UTF8_FILE), "utf-8,Unicode (UTF-8)\n" + o0 +
                                                               "Hello\n" + o6 +
                                                               "Stra\xC3\x9F"
                                                               "e");
    }
}

// UTF-7 encodes UTF-16 units, so it can make surrogate pairs and lone
// surrogates; UTF-8 has no room for the latter.
TEST(Utf8Output, SurrogatePairsBecomeOneCharacterLoneSurrogatesU_FFFD) {
    // The smile is U+1F600, in UTF-16 the pair D83D DE00. In the inputs below, "+2D0-" decodes to
    // D83D, "+3gA-" to DE00 and "+2AA-" to D800. The replacement is U+FFFD in UTF-8.
    const std::string smile = "\xF0\x9F\x98\x80", replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string input;
        std::string text;  // of the one string, in UTF-8
    };
    // A high surrogate can't be written until the next unit shows whether it is half of a pair.
    // The cases end that wait with a low surrogate, a letter, a line feed and the end of the file.
    // The last case has the halves in the wrong order, which makes two replacements and no pair.
    const std::vector<Case> cases = {
        {"xy+2D0-+3gA-zw\n", "xy" + smile + "zw"},
        // in a file the pair arrives after the run is already written
        {"abcd+2D0-+3gA-zw\n", "abcd" + smile + "zw"},
        {"ab+2AA-cd\n", "ab" + replacement + "cd"},
        {"abcd+2D0-\n", "abcd" + replacement},
        {"abcd+2D0-", "abcd" + replacement},  // held to the end of the file
        {"abcd+3gA-+2D0-wxyz", "abcd" + replacement + replacement + "wxyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(run_on_bytes("-qdsu7", c.input).out, "\n\nutf-7,Unicode (UTF-7)\n" + c.text);
        TempDir dir;
        dir.write("in.bin", c.input);
        // Both executables run in the same directory, so the second has to replace the file of the
        // first for the exact comparison to hold.
        for (const char* exe : {VELMORAT_EXE, VELMORAT_REFERENCE_EXE}) {
            run_velmorat_exe(exe, {"-qdmu7", "in.bin"}, dir.path());
            EXPECT_EQ(read_file_bytes(dir.path() / "v_utf-7,Unicode (UTF-7)"),
                      "utf-7,Unicode (UTF-7)\n" + c.text)
                << exe;
        }
    }
}

TEST(JsonLines, OneObjectPerBlockOfSWithOffsetLengthNamesAndText) {
    std::string input;
    // The run of "L" grows by 13 a round. From round 20 on it has at least 260 letters, more than
    // one block of 256, so continuation blocks are compared as well.
    for (int i = 0; i < 40; ++i)
        input += "Plain text " + std::to_string(i) + "\x01" +
                 "Stra\xC3\x9F"
                 "e \xE4\xB8\xAD\xE6\x96\x87\x02" +
                 std::string("w\0i\0d\0e\0 \0s\0t\0r\0\0\0", 19) + "\xc8\x85\x93\x93\x96\x40\xff" +
                 std::string(i * 13, 'L') + "\x03 \"quoted\\\" ";
    TempDir dir;
    dir.write("in.bin", input);
    // The two runs differ only in "j" against "so", so object i and block i must describe the same
    // string, in the same order.
    const RunResult json = run_velmorat({"-qdj0", "in.bin"}, dir.path());
    const RunResult blocks = run_velmorat({"-qdso0", "in.bin"}, dir.path());
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.err, "");
    const std::vector<JsonRun> runs = parse_json_lines(json.out);
    const auto expected = split_blocks(blocks.out);
    ASSERT_EQ(runs.size(), expected.size());
    // Keeps the loop from passing on next to no output. The size check before it makes expected[i]
    // valid for every i.
    ASSERT_GT(runs.size(), 1000u);
    std::size_t utf8_runs = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const JsonRun& run = runs[i];
        SCOPED_TRACE(narrow(run.name) + " at " + std::to_string(run.offset));
        // Rebuilds the name line of the block from the object's name and offset, which ties the
        // decimal number in the JSON to the hexadecimal one in the block.
        EXPECT_EQ(run.name + u" @" + widen(hex(run.offset)), expected[i].first);
        EXPECT_EQ(run.text, expected[i].second);
        EXPECT_EQ(run.encoding, run.name.substr(0, run.name.find(u',')));
        // Fatal because substr below throws when the offset lies beyond the input.
        ASSERT_LE(run.offset + run.length, input.size());
        if (run.encoding == u"utf-8") {
            ++utf8_runs;
            // the bytes the object points at are the string itself
            EXPECT_EQ(input.substr(run.offset, run.length), narrow(run.text));
        }
        // "length" counts bytes of the input, not characters. This page has one byte to a
        // character, while ULE01 below has two.
        if (run.encoding == u"windows-1252") {
            EXPECT_EQ(run.length, run.text.size());
        }
        if (run.encoding == u"ULE01") {
            EXPECT_EQ(run.length, 2 * run.text.size());
        }
    }
    // More than two UTF-8 strings a round on average over the 40 rounds, so the byte comparison
    // above has really run.
    EXPECT_GT(utf8_runs, 80u);
}

TEST(JsonLines, LongStringsEscapesAndLoneSurrogates) {
    const std::string quoted = " say \"hi\\there\"/ ";
    const RunResult r = run_on_bytes("-qdj8", HELLO_AND_LONG + "\n" + quoted);
    const std::vector<JsonRun> runs = parse_json_lines(r.out);
    ASSERT_EQ(runs.size(), 4u) << r.out;
    // A continuation block is an object of its own: 300 letters at 20 become 256 at 20 and 44 at
    // 276. The quoted string follows the line feed, at 320 + 1 = 321.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> where = {
        {3, 5}, {20, 256}, {276, 44}, {HELLO_AND_LONG.size() + 1, quoted.size()}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].offset, where[i].first);
        EXPECT_EQ(runs[i].length, where[i].second);
        EXPECT_EQ(runs[i].encoding, u"utf-8");
        EXPECT_EQ(runs[i].name, UTF8_NAME);
    }
    EXPECT_EQ(runs[3].text, widen(quoted));

    const RunResult lone = run_on_bytes("-qdj7", "ab+2AA-cd xy+2D0-+3gA-zw\n");
    EXPECT_NE(lone.out.find("\"text\":\"ab\\ud800cd xy\xF0\x9F\x98\x80zw\""), std::string::npos)
        << lone.out;
    const std::vector<JsonRun> utf7 = parse_json_lines(lone.out);
    ASSERT_EQ(utf7.size(), 1u);
    // The literal is split so that "cd" is not read as more hex digits of \xD800.
    EXPECT_EQ(utf7[0].text,
              u"ab\xD800"
              u"cd xy\xD83D\xDE00zw");
    // All input bytes of the run, shifts included: "ab+2AA-cd" is 9, the space 1, "xy" 2, the two
    // shifted halves 10 and "zw" 2. The decoded text has only 12 units.
    EXPECT_EQ(utf7[0].length, 24u);
}

TEST(OutputModes, TheLastOfSMAndJWinsAndJCountsAsAnOutputMode) {
    const std::string input = "Hello\n";
    struct Case {
        const char* options;
        bool json, blocks, files;
    };
    // Each row sets exactly one of the three flags. The first has neither "s" nor "m", so "j"
    // alone has to do as the output mode; the last pairs it with the probe mode "p" in place of
    // "d".
    for (const Case& c : std::vector<Case>{{"-qdj8", true, false, false},
                                           {"-qdsj8", true, false, false},
                                           {"-qdmj8", true, false, false},
                                           {"-qdjs8", false, true, false},
                                           {"-qdjm8", false, false, true},
                                           {"-qpj8", true, false, false}}) {
        SCOPED_TRACE(c.options);
        TempDir dir;
        dir.write("in.bin", input);
        const RunResult r = run_velmorat({c.options, "in.bin"}, dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        if (c.json) {
            EXPECT_EQ(parse_json_lines(r.out).size(), 1u);
        }
        if (c.blocks) {
            EXPECT_EQ(r.out, output_block(UTF8_NAME, u"Hello"));
        }
        // Checked for every row, so a mode that lost must not leave its file behind either.
        EXPECT_EQ(std::filesystem::exists(dir.path() / UTF8_FILE), c.files);
    }
}

// Positions are 64-bit all through: a string across the 4 GiB line and one
// beyond it, in a sparse file of 4.1 GiB.
TEST(Offsets, ExactBeyondFourGiB) {
    TempDir dir;
    const auto big = dir.path() / "big.bin";
    // The first string starts 8 bytes below 4 GiB and is 23 long, so it ends just before
    // 0x10000000F. The one zero byte there keeps it apart from the second string at 0x100000010.
    const std::uint64_t across = 0xFFFFFFF8, beyond = 0x100000010, size = 0x106666666;
    {
        // The inner scope closes the stream, so both strings are in the file before resize_file
        // extends it. The stretches skipped by seekp read as zeros.
        std::ofstream f(big, std::ios::binary);
        f.seekp(static_cast<std::streamoff>(across));
        f << "crossing the 4 GiB line";
        f.seekp(static_cast<std::streamoff>(beyond));
        f << "Hello beyond four GiB";
    }
    std::filesystem::resize_file(big, size);
    // the three scans at once: each takes a few seconds
    const std::string exe = VELMORAT_EXE;
    // Each scan has its own output file, and only the "m" run writes UTF8_FILE, so they can share
    // the directory. A bare wait returns zero whatever its jobs return, so a scan that fails shows
    // in the comparisons below.
    const std::string command = "cd '" + dir.path().string() + "' && ('" + exe +
                                "' -qdso8 big.bin >s.out & '" + exe + "' -qdj8 big.bin >j.out & '" +
                                exe + "' -qdmo8 big.bin >m.out & wait)";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file_bytes(dir.path() / "s.out"),
              output_block(UTF8_NAME + u" @0xfffffff8", u"crossing the 4 GiB line") +
                  output_block(UTF8_NAME + u" @0x100000010", u"Hello beyond four GiB"));
    const std::vector<JsonRun> runs = parse_json_lines(read_file_bytes(dir.path() / "j.out"));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].offset, across);
    EXPECT_EQ(runs[0].length, 23u);
    EXPECT_EQ(runs[1].offset, beyond);
    EXPECT_EQ(runs[1].length, 21u);
    EXPECT_EQ(read_file_bytes(dir.path() / UTF8_FILE),
              "\xFF\xFE" + utf16le(UTF8_NAME + u"\r\n0xfffffff8\tcrossing the 4 GiB line"
                                               u"\r\n0x100000010\tHello beyond four GiB"));
}

}  // namespace
}  // namespace velmorat::test
