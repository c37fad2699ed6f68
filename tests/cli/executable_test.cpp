// The built executable run as a user would: real files, real standard output
// and standard error bytes, real exit statuses.
#include <gtest/gtest.h>

#include "cli/messages.h"
#include "test_support.h"

namespace velmorat::test {
namespace {

const std::string HELLO = std::string(3, '\0') + "Hello" + std::string(3, '\0');

TEST(Executable, HelloBetweenZeroBytesInEveryWindowsPageAndUtf8) {
    const RunResult r = run_on_bytes("-qdsW", HELLO);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string expected;
    for (const char16_t* name :
         {u"windows-1250,ANSI Central European; Central European (Windows)",
          u"windows-1251,ANSI Cyrillic; Cyrillic (Windows)",
          u"windows-1252,ANSI Latin 1; Western European (Windows)",
          u"windows-1253,ANSI Greek; Greek (Windows)",
          u"windows-1254,ANSI Turkish; Turkish (Windows)",
          u"windows-1255,ANSI Hebrew; Hebrew (Windows)",
          u"windows-1256,ANSI Arabic; Arabic (Windows)",
          u"windows-1257,ANSI Baltic; Baltic (Windows)",
          u"windows-1258,ANSI/OEM Vietnamese; Vietnamese (Windows)", u"utf-8,Unicode (UTF-8)"})
        expected += output_block(name, u"Hello");
    // the run ends at the end of the file: the end-of-scan flush writes the
    // records last first, by their first character (all on the same byte:
    // reverse slot order)
    const auto blocks = split_blocks(expected);
    std::string flushed;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        flushed += output_block(it->first, it->second);
    EXPECT_EQ(r.out, flushed);
}

TEST(Executable, RunEndedByTheNextCharacterComesOutInSlotOrder) {
    // "Hello", a break, then "x": each page writes its block at the "x"
    const RunResult r = run_on_bytes("-qds8", "Hello\nxy");
    EXPECT_EQ(r.out, output_block(u"utf-8,Unicode (UTF-8)", u"Hello"));
}

TEST(Executable, BannerUnlessQuiet) {
    const RunResult loud = run_on_bytes("-ds8", "Hello");
    EXPECT_EQ(loud.status, 0);
    EXPECT_EQ(loud.err, banner_text());
    EXPECT_EQ(loud.out, output_block(u"utf-8,Unicode (UTF-8)", u"Hello"));
    EXPECT_EQ(run_on_bytes("-qqds8", "Hello").err, banner_text());  // -1 is not zero
}

TEST(Executable, MissingModesOrFileName) {
    TempDir dir;
    dir.write("f", "Hello");
    const std::string expected = usage_text() + missing_options_message();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-qd8", "f"}, {"-qs8", "f"}, {"-qds8"}, {"-qds8", ""}, {"f", "-qds8"}}) {
        SCOPED_TRACE(args[0]);
        const RunResult r = run_velmorat(args, dir.path());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // options after the file name are not read, so not even "q"
        EXPECT_EQ(r.err, (args[0] == "f" ? banner_text() : "") + expected);
    }
}

TEST(Executable, InputThatCannotBeOpened) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "a dir");
    struct Case {
        std::vector<std::string> args;
        std::string shown;
    };
    for (const Case& c : std::vector<Case>{{{"-qds8", "missing.bin"}, "missing.bin"},
                                           {{"-qds8", "a dir"}, "a dir"},
                                           {{"-qps1x"}, "-x"},
                                           // a double quote is part of the name
                                           {{"-qds8", "a\"b"}, "a\"b"}}) {
        SCOPED_TRACE(c.shown);
        const RunResult r = run_velmorat(c.args, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, usage_text() + cannot_open_message(c.shown));
    }
}

TEST(Executable, FileNamesWithBlanksTabsAndOddBytes) {
    TempDir dir;
    for (const std::string name : {"with blank.bin", "tab\there", "thorn\xFE.bin", "ümlaut.bin",
                                   "/leading-slash-is-a-path"}) {
        SCOPED_TRACE(name);
        const bool absolute = name[0] == '/';
        const auto path = absolute ? dir.path() / name.substr(1) : dir.write(name, "Hello");
        if (absolute) std::filesystem::copy_file(dir.write("src", "Hello"), path);
        const RunResult r = run_velmorat({"-qds8", absolute ? path.string() : name}, dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, output_block(u"utf-8,Unicode (UTF-8)", u"Hello"));
    }
}

TEST(Executable, EmptyFileAndNoSelection) {
    EXPECT_EQ(run_on_bytes("-qds0", "").out, "");
    const RunResult none = run_on_bytes("-qds", "Hello world");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
}

TEST(Executable, ProbeScansTheFirst32BytesOnly) {
    const std::string head = std::string(28, '\0') + "abcd";  // ends at byte 32
    EXPECT_EQ(run_on_bytes("-qps8", head + "efgh").out,
              output_block(u"utf-8,Unicode (UTF-8)", u"abcd"));
    EXPECT_EQ(run_on_bytes("-qps8", std::string(29, '\0') + "abcdefgh").out, "");
    EXPECT_EQ(run_on_bytes("-qps8", "short").out, output_block(u"utf-8,Unicode (UTF-8)", u"short"));
}

TEST(Executable, LeadInZerosLeaveTheBigEndianWalkWaitingOnAZero) {
    // Each zero of the lead-in breaks the pair the zero before it began and
    // begins its own, so the file's first byte completes a character: the
    // string still begins at file offset 0 and counts its bytes from there.
    const std::u16string ube01 = u"UBE01,Unicode - Basic Latin (ANSI)";
    const std::string odd("A\0B\0C\0D", 7);
    EXPECT_NE(run_on_bytes("-qdsU", odd).out.find(output_block(ube01, u"ABCD")), std::string::npos);
    EXPECT_NE(run_on_bytes("-qdsoU", odd).out.find(utf16le(ube01 + u" @0x0\r\nABCD")),
              std::string::npos);
    EXPECT_NE(run_on_bytes("-qdjU", odd).out.find(R"({"offset":0,"length":7,"encoding":"UBE01")"),
              std::string::npos);
    const RunResult even = run_on_bytes("-qdsU", std::string("\0A\0B\0C\0D", 8));
    EXPECT_NE(even.out.find(output_block(ube01, u"ABCD")), std::string::npos);
}

TEST(Executable, AByteThatBreaksASequenceBeginsTheNext) {
    // Between garbage of odd length: the first letter after a stray lead byte
    // is kept, and UTF-16 is read in step at either alignment.
    struct Case {
        const char* what;
        const char* options;
        std::string input;
        std::u16string name, text;
    };
    const std::string russia_le("\x20\x04\x3E\x04\x41\x04\x41\x04\x38\x04\x4F\x04", 12);
    const std::vector<Case> cases = {
        {"UTF-8 after a stray lead byte", "-qds8",
         "\x01\xEB"
         "Los cambios\x01",
         u"utf-8,Unicode (UTF-8)", u"Los cambios"},
        {"ULE06 at an odd offset", "-qdsU", "\x01\x02\x03" + russia_le + "\x01",
         u"ULE06,Unicode - Cyrillic", u"\u0420\u043E\u0441\u0441\u0438\u044F"},
        {"ULE06 after a single zero", "-qdsU", std::string(1, '\0') + russia_le,
         u"ULE06,Unicode - Cyrillic", u"\u0420\u043E\u0441\u0441\u0438\u044F"},
        {"UBE01 after two zeros", "-qdsU", std::string("\x01\0\0R\0u\0s\0s\0i\0a\x01", 15),
         u"UBE01,Unicode - Basic Latin (ANSI)", u"Russia"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = run_on_bytes(c.options, c.input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(texts_under(r.out, c.name), std::vector<std::u16string>{c.text});
    }
}

TEST(Executable, StringsAcrossReadBoundariesAndAtTheEnd) {
    struct Case {
        std::size_t offset;  // where "boundary" starts
        std::size_t size;    // file size
    };
    for (const Case& c : {Case{131072 - 4, 131072 * 2}, Case{131072 - 64 - 3, 131072 + 5},
                          Case{131072 - 8, 131072}, Case{262144 - 8, 262144}}) {
        SCOPED_TRACE(c.offset);
        std::string data(c.size, '\n');
        data.replace(c.offset, 8, "boundary");
        const RunResult r = run_on_bytes("-qds8", data);
        EXPECT_EQ(r.out, output_block(u"utf-8,Unicode (UTF-8)", u"boundary"));
    }
}

TEST(Executable, LongStringIsWrittenWholeInBlocks) {
    std::string text;
    for (int i = 0; i < 600; ++i) text += static_cast<char>('a' + i % 26);
    const auto blocks = split_blocks(run_on_bytes("-qds8", text).out);
    ASSERT_EQ(blocks.size(), 3u);
    std::u16string joined;
    for (const auto& b : blocks) joined += b.second;
    EXPECT_EQ(narrow(joined), text);
    EXPECT_EQ(blocks[2].second.size(), 600u - 512u);
}

}  // namespace
}  // namespace velmorat::test

namespace velmorat::test {
namespace {

// Runs a shell command line in which $V is the executable and $F an input
// file of 4 MiB of text; returns the exit status of velmorat and its stderr.
std::pair<int, std::string> run_shell(const std::string& line) {
    TempDir dir;
    std::string text;
    while (text.size() < (4u << 20)) text += "some words of text\n";
    const auto input = dir.write("in.bin", text);
    const auto err = dir.path() / "err", rc = dir.path() / "rc";
    const auto script = dir.write(
        "run.sh", "V='" + std::string(VELMORAT_EXE) + "'; F='" + input.string() + "'; " + line +
                      " 2>'" + err.string() + "'; echo ${PIPESTATUS[0]} >'" + rc.string() + "'\n");
    const std::string command = "bash '" + script.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return {std::atoi(read_file_bytes(rc).c_str()), read_file_bytes(err)};
}

TEST(Executable, FullStandardOutputIsReported) {
    const auto [status, err] = run_shell("$V -qds8 $F >/dev/full");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, cannot_write_stdout_message());
}

TEST(Executable, ReaderClosingThePipeEndsTheRunQuietly) {
    const auto [status, err] = run_shell("$V -qds0 $F | head -c 10 >/dev/null");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "");
}

}  // namespace
}  // namespace velmorat::test
