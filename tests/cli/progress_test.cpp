// The progress display of long dumps through the executable: on a terminal
// only, for files above 64 MiB only, gone at the end, never in the data.
#include <gtest/gtest.h>

#include <fstream>

#include "terminal_run.h"
#include "test_support.h"

namespace velmorat::test {
namespace {

constexpr std::uint64_t MiB = 1 << 20;

// A sparse file of `size` bytes with `text` at its start and near its end.
std::filesystem::path sparse_file(const TempDir& dir, std::uint64_t size, const std::string& text) {
    const auto path = dir.path() / "big.bin";
    {
        std::ofstream f(path, std::ios::binary);
        f << text;
        f.seekp(static_cast<std::streamoff>(size - 100));
        f << "near the end";
    }
    std::filesystem::resize_file(path, size);
    return path;
}

// A bare container may hand out no pseudo-terminals.
#define REQUIRE_PSEUDO_TERMINALS() \
    if (!pseudo_terminals_available()) GTEST_SKIP() << "no pseudo-terminals here"

// "\r", blanks, "\r": the display taken off the screen.
bool is_erase(const std::string& bytes) {
    return bytes.size() >= 3 && bytes.front() == '\r' && bytes.back() == '\r' &&
           bytes.find_first_not_of(' ', 1) == bytes.size() - 1;
}

struct Screen {
    std::vector<std::string> draws;  // the text of each drawing of the line
    std::size_t widest_erase = 0;
    std::string data;  // everything else
    bool ends_erased = false;
};

// Takes a terminal's bytes apart. A drawing is "\r" and its text (then
// blanks and backspaces over the rest of a longer line before it); it lasts
// until the next "\r", which begins another drawing or an erase.
Screen read_screen(const std::string& t) {
    Screen s;
    for (std::size_t i = 0; i < t.size();) {
        if (t[i] != '\r') {
            s.data += t[i++];
            s.ends_erased = false;
            continue;
        }
        const std::size_t next = t.find('\r', i + 1);
        if (next != std::string::npos && is_erase(t.substr(i, next - i + 1))) {
            s.widest_erase = std::max(s.widest_erase, next - i - 1);
            s.ends_erased = next + 1 == t.size();
            i = next + 1;
            continue;
        }
        const std::string draw = t.substr(i + 1, next == std::string::npos ? next : next - i - 1);
        s.draws.push_back(draw.substr(0, draw.find_last_not_of(" \b") + 1));
        s.ends_erased = false;
        i = next == std::string::npos ? t.size() : next;
    }
    return s;
}

TEST(Progress, OnATerminalForALargeDumpAndErasedAtTheEnd) {
    REQUIRE_PSEUDO_TERMINALS();
    TempDir dir;
    sparse_file(dir, 65 * MiB, "Hello progress\n");
    const TerminalRun shown =
        run_on_terminal(VELMORAT_EXE, {"-qds8", "big.bin"}, dir.path(), false);
    EXPECT_EQ(shown.status, 0);
    // the data are those of a run without a terminal
    const RunResult quiet = run_velmorat({"-qds8", "big.bin"}, dir.path());
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(shown.out, quiet.out);
    EXPECT_EQ(shown.out, output_block(u"utf-8,Unicode (UTF-8)", u"Hello progress") +
                             output_block(u"utf-8,Unicode (UTF-8)", u"near the end"));
    // one line redrawn in place, never a line end, and erased at the end
    const Screen screen = read_screen(shown.terminal);
    EXPECT_EQ(screen.data, "");
    ASSERT_FALSE(screen.draws.empty());
    for (const std::string& draw : screen.draws) {
        EXPECT_NE(draw.find("% "), std::string::npos) << draw;
        EXPECT_NE(draw.find(" of 65.0 MiB"), std::string::npos) << draw;
        EXPECT_GE(screen.widest_erase, draw.size());
    }
    EXPECT_TRUE(screen.ends_erased) << shown.terminal;
}

TEST(Progress, NeitherForSmallFilesNorProbesNorFileMode) {
    REQUIRE_PSEUDO_TERMINALS();
    TempDir dir;
    sparse_file(dir, 64 * MiB, "Hello progress\n");  // not larger than 64 MiB
    EXPECT_EQ(run_on_terminal(VELMORAT_EXE, {"-qds8", "big.bin"}, dir.path(), false).terminal, "");
    sparse_file(dir, 65 * MiB, "Hello progress\n");
    EXPECT_EQ(run_on_terminal(VELMORAT_EXE, {"-qps8", "big.bin"}, dir.path(), false).terminal, "");
    // a dump into files shows it too, and the files stay clean
    const TerminalRun files =
        run_on_terminal(VELMORAT_EXE, {"-qdmu8", "big.bin"}, dir.path(), false);
    EXPECT_NE(files.terminal.find("%"), std::string::npos);
    EXPECT_EQ(files.out, "v_utf-8,Unicode (UTF-8)\n");
    EXPECT_EQ(read_file_bytes(dir.path() / "v_utf-8,Unicode (UTF-8)"),
              "utf-8,Unicode (UTF-8)\nHello progress\nnear the end");
}

TEST(Progress, StepsAsideBeforeOutputOnTheSameTerminal) {
    REQUIRE_PSEUDO_TERMINALS();
    // enough text at the start that output is written while the scan goes on
    std::string text;
    while (text.size() < 3 * MiB) text += "a line of text to be found\n";
    TempDir dir;
    sparse_file(dir, 80 * MiB, text);
    const TerminalRun r = run_on_terminal(VELMORAT_EXE, {"-qdsu8", "big.bin"}, dir.path(), true);
    EXPECT_EQ(r.status, 0);
    const std::string first = "\n\nutf-8,Unicode (UTF-8)\na line of text to be found";
    const std::size_t at = r.terminal.find(first);
    ASSERT_NE(at, std::string::npos);
    ASSERT_GT(at, 0u) << "the display was drawn before the first output";
    const std::size_t erase = r.terminal.rfind('\r', at - 2);
    ASSERT_NE(erase, std::string::npos);
    EXPECT_TRUE(is_erase(r.terminal.substr(erase, at - erase))) << r.terminal.substr(0, at);
    // taken out again, the display leaves the output whole
    const Screen screen = read_screen(r.terminal);
    EXPECT_FALSE(screen.draws.empty());
    EXPECT_TRUE(screen.data == run_velmorat({"-qdsu8", "big.bin"}, dir.path()).out);
}

TEST(Progress, ForAPipeBytesAndThroughputOnceLarge) {
    REQUIRE_PSEUDO_TERMINALS();
    TempDir dir;
    const std::string pipe = "head -c " + std::to_string(80 * MiB) + " /dev/zero | " +
                             shell_quote(VELMORAT_EXE) + " -qds8 -";
    const TerminalRun r = run_on_terminal("/bin/sh", {"-c", pipe}, dir.path(), false);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    const Screen screen = read_screen(r.terminal);
    EXPECT_EQ(screen.data, "");
    ASSERT_FALSE(screen.draws.empty()) << r.terminal;
    for (const std::string& draw : screen.draws) {
        // no percentage and no total: neither is known
        EXPECT_EQ(draw.find('%'), std::string::npos) << draw;
        EXPECT_EQ(draw.find(" of "), std::string::npos) << draw;
        EXPECT_NE(draw.find(" MiB"), std::string::npos) << draw;
        EXPECT_GE(std::atof(draw.c_str()), 64.0) << draw;  // shown once past 64 MiB
    }
    EXPECT_TRUE(screen.ends_erased);
}

TEST(Progress, AMessageTakesTheLineAwayAndItIsDrawnAgainAfter) {
    REQUIRE_PSEUDO_TERMINALS();
    TempDir dir;
    sparse_file(dir, 80 * MiB, "Hello progress\n");
    // the file of UTF-8 cannot be made where a directory has its name
    std::filesystem::create_directory(dir.path() / "v_utf-8,Unicode (UTF-8)");
    const TerminalRun r = run_on_terminal(VELMORAT_EXE, {"-qdmu8", "big.bin"}, dir.path(), false);
    EXPECT_EQ(r.status, 1);
    const std::string message = "Can't write file!\r\nv_utf-8,Unicode (UTF-8)\r\n";
    const std::size_t at = r.terminal.find(message);
    ASSERT_NE(at, std::string::npos) << r.terminal;
    ASSERT_GT(at, 1u) << "the display was drawn before the message";
    const std::size_t erase = r.terminal.rfind('\r', at - 2);
    ASSERT_NE(erase, std::string::npos);
    EXPECT_TRUE(is_erase(r.terminal.substr(erase, at - erase))) << r.terminal.substr(0, at);
    // right after the message the line is back
    const std::string after = r.terminal.substr(at + message.size());
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0], '\r');
    EXPECT_NE(after.substr(0, after.find('\r', 1)).find("% "), std::string::npos) << after;
    EXPECT_TRUE(read_screen(after).ends_erased);
}

}  // namespace
}  // namespace velmorat::test
