// Several inputs in one run through the executable: each scanned alone and
// labelled with its name, failures told without ending the run, standard
// input as "-", directory trees with --recursive, names with any byte, and
// the files of "m" under a low limit of open files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <thread>

#include "cli/messages.h"
#include "platform/platform.h"
#include "test_support.h"

namespace velmorat::test {
namespace {

const std::u16string UTF8_NAME = u"utf-8,Unicode (UTF-8)";
const std::string UTF8_FILE = "v_utf-8,Unicode (UTF-8)";

// A UTF-8 block of "u" with the input's label, and one line of "j".
std::string labelled_block(const std::string& input, const std::string& text,
                           const std::string& offset = "") {
    return "\n\n" + input + ": utf-8,Unicode (UTF-8)" + (offset.empty() ? "" : " @" + offset) +
           "\n" + text;
}

std::string json_line(const std::string& file, int offset, const std::string& text) {
    return "{\"file\":\"" + file + "\",\"offset\":" + std::to_string(offset) +
           ",\"length\":" + std::to_string(text.size()) +
           ",\"encoding\":\"utf-8\",\"name\":\"utf-8,Unicode (UTF-8)\",\"text\":\"" + text +
           "\"}\n";
}

// Three small files, their strings at different offsets of their own.
struct ThreeFiles {
    TempDir dir;
    ThreeFiles() {
        dir.write("a.bin", "Hello\n");
        dir.write("b.bin", "\n\nworld wide\n");
        dir.write("c.bin", "abc\nthird one");
    }
};

TEST(ManyInputs, EachIsScannedAloneAndLabelledOnStandardOutput) {
    ThreeFiles f;
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"-qdsuo8", "a.bin", "b.bin"},
         labelled_block("a.bin", "Hello", "0x0") + labelled_block("b.bin", "world wide", "0x2")},
        {{"-qdsu8", "c.bin", "a.bin", "b.bin"},
         labelled_block("c.bin", "third one") + labelled_block("a.bin", "Hello") +
             labelled_block("b.bin", "world wide")},
        {{"-qds8", "a.bin", "b.bin", "c.bin"},
         output_block(u"a.bin: " + UTF8_NAME, u"Hello") +
             output_block(u"b.bin: " + UTF8_NAME, u"world wide") +
             output_block(u"c.bin: " + UTF8_NAME, u"third one")},
        {{"-qdj8", "a.bin", "b.bin", "c.bin"},
         json_line("a.bin", 0, "Hello") + json_line("b.bin", 2, "world wide") +
             json_line("c.bin", 4, "third one")},
        // the same file twice is two inputs
        {{"-qdj8", "a.bin", "a.bin"},
         json_line("a.bin", 0, "Hello") + json_line("a.bin", 0, "Hello")},
        // probe mode probes each
        {{"-qpsu8", "b.bin", "c.bin"},
         labelled_block("b.bin", "world wide") + labelled_block("c.bin", "third one")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const RunResult r = run_velmorat(c.args, f.dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(ManyInputs, NothingJoinsAcrossInputs) {
    TempDir dir;
    // "ab" ends one file and "cd" begins the next: each alone holds no string
    dir.write("end.bin", "xy\nab");
    dir.write("start.bin", "cd\nz");
    const RunResult r = run_velmorat({"-qdsu8", "end.bin", "start.bin"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST(ManyInputs, OneSetOfFilesForTheWholeRunInFileMode) {
    ThreeFiles f;
    const RunResult utf8 = run_velmorat({"-qdmuo8", "a.bin", "b.bin", "c.bin"}, f.dir.path());
    EXPECT_EQ(utf8.status, 0);
    EXPECT_EQ(utf8.err, "");
    EXPECT_EQ(utf8.out, UTF8_FILE + "\n");  // listed once, when it is created
    EXPECT_EQ(read_file_bytes(f.dir.path() / UTF8_FILE),
              "utf-8,Unicode (UTF-8)\na.bin\t0x0\tHello\nb.bin\t0x2\tworld wide\n"
              "c.bin\t0x4\tthird one");

    const RunResult utf16 = run_velmorat({"-qdm8", "a.bin", "b.bin"}, f.dir.path());
    EXPECT_EQ(utf16.status, 0);
    EXPECT_EQ(utf16.out, UTF8_FILE + "\r\n");
    EXPECT_EQ(read_file_bytes(f.dir.path() / UTF8_FILE),
              "\xFF\xFE" + utf16le(UTF8_NAME + u"\r\na.bin\tHello\r\nb.bin\tworld wide"));
}

TEST(ManyInputs, AnInputThatFailsIsToldAndTheRunGoesOn) {
    ThreeFiles f;
    std::filesystem::create_directory(f.dir.path() / "a dir");
    struct Case {
        std::vector<std::string> args;
        std::string out;  // besides the file of "m"
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"-qdsu8", "a.bin", "missing.bin", "b.bin"},
         labelled_block("a.bin", "Hello") + labelled_block("b.bin", "world wide"),
         cannot_open_input_message("missing.bin")},
        {{"-qdj8", "missing.bin", "a dir", "c.bin"},
         json_line("c.bin", 4, "third one"),
         cannot_open_input_message("missing.bin") + cannot_open_input_message("a dir")},
        {{"-qdmu8", "a.bin", "missing.bin", "c.bin"},
         UTF8_FILE + "\n",
         cannot_open_input_message("missing.bin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const RunResult r = run_velmorat(c.args, f.dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);  // no usage text
    }
    EXPECT_EQ(read_file_bytes(f.dir.path() / UTF8_FILE),
              "utf-8,Unicode (UTF-8)\na.bin\tHello\nc.bin\tthird one");

    // the message stands between the output of the inputs before and after it
    const RunResult both =
        run_shell("\"$VELMORAT\" -qdsu8 a.bin missing.bin b.bin 2>&1", f.dir.path());
    EXPECT_EQ(both.out, labelled_block("a.bin", "Hello") +
                            cannot_open_input_message("missing.bin") +
                            labelled_block("b.bin", "world wide"));
}

// The text mode's inputs of one run share its threads, one input after
// another: on more threads than cores the output is that of one thread, for
// inputs smaller and larger than a batch.
TEST(ManyInputs, TextModeInputsShareTheRunsThreads) {
    TempDir dir;
    std::vector<std::string> args = {"--best", "-qdj0"};
    for (int k = 0; k < 6; ++k) {
        std::string bytes;
        for (int i = 0; bytes.size() < (k == 3 ? 300000u : 3000u * (k + 1)); ++i)
            bytes +=
                "Gr\xfc\xdf"
                "e aus K\xf6"
                "ln, line " +
                std::to_string(i) + std::string(2, '\0') + "\x8e\xd4\x01\xff";
        const std::string name = "in" + std::to_string(k);
        dir.write(name, bytes);
        args.push_back(name);
    }
    std::vector<std::string> one = args, many = args;
    one.insert(one.begin(), "--threads=1");
    many.insert(
        many.begin(),
        "--threads=" + std::to_string(3 * std::max(1u, std::thread::hardware_concurrency())));
    const RunResult alone = run_velmorat(one, dir.path());
    ASSERT_EQ(alone.status, 0);
    EXPECT_GT(alone.out.size(), 10000u);
    for (int round = 0; round < 3; ++round) {
        const RunResult shared = run_velmorat(many, dir.path());
        EXPECT_EQ(shared.status, 0);
        EXPECT_TRUE(shared.out == alone.out) << "round " << round;
    }
}

TEST(ManyInputs, TextModeLabelsItsStringsTheSameWay) {
    TempDir dir;
    dir.write("one.txt", "\x01\x02Plain English words in a row\x01");
    dir.write("two.txt", "\x03More English words follow here\x04");
    const RunResult blocks = run_velmorat({"--text", "-qdsu8", "one.txt", "two.txt"}, dir.path());
    EXPECT_EQ(blocks.status, 0);
    EXPECT_NE(blocks.out.find("\none.txt: utf-8,Unicode (UTF-8)\nPlain English words in a row\n"),
              std::string::npos)
        << blocks.out;
    EXPECT_NE(blocks.out.find("\ntwo.txt: utf-8,Unicode (UTF-8)\nMore English words follow here\n"),
              std::string::npos)
        << blocks.out;
    const RunResult json = run_velmorat({"--best", "-qdj8", "one.txt", "two.txt"}, dir.path());
    EXPECT_EQ(json.status, 0);
    ASSERT_FALSE(json.out.empty());
    std::size_t lines = 0;
    for (std::size_t at = 0; at < json.out.size(); at = json.out.find('\n', at) + 1, ++lines) {
        const std::string line = json.out.substr(at, json.out.find('\n', at) - at);
        EXPECT_TRUE(line.starts_with("{\"file\":\"one.txt\",\"offset\":") ||
                    line.starts_with("{\"file\":\"two.txt\",\"offset\":"))
            << line;
    }
    EXPECT_EQ(lines, 2u);
}

TEST(StandardInput, FromAPipeARedirectedFileAndAmongFiles) {
    TempDir dir;
    dir.write("a.bin", "Hello\n");
    struct Case {
        std::string command;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"printf 'piped text\\n' | \"$VELMORAT\" -qdsuo8 -",
         "\n\nutf-8,Unicode (UTF-8) @0x0\npiped text"},
        {"\"$VELMORAT\" -qdsu8 - <a.bin", "\n\nutf-8,Unicode (UTF-8)\nHello"},
        {"printf 'from the pipe' | \"$VELMORAT\" -qdsu8 a.bin -",
         labelled_block("a.bin", "Hello") + labelled_block("-", "from the pipe")},
        // a probe takes the first 32 bytes of a pipe that never ends, and ends
        {"yes 'Hello probe' 2>/dev/null | timeout 60 \"$VELMORAT\" -qpsuo8 -",
         "\n\nutf-8,Unicode (UTF-8) @0x0\nHello probe\n\nutf-8,Unicode (UTF-8) @0xc\nHello "
         "probe\n\nutf-8,Unicode (UTF-8) @0x18\nHello pr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const RunResult r = run_shell(c.command, dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.out);
    }
}

// A small tree: files whose names sort by byte ("B" before "a"), a
// subdirectory, a link to a file, a link back up to the tree (a loop if it
// were followed), a link that leads nowhere, two links that point at each
// other, and a pipe that nobody writes to.
struct Tree {
    TempDir dir;
    std::filesystem::path root = dir.path() / "tree";
    Tree() {
        std::filesystem::create_directories(root / "sub");
        dir.write("tree/B.txt", "Upper case first");
        dir.write("tree/a.txt", "Hello tree");
        dir.write("tree/sub/c.txt", "deep inside");
        std::filesystem::create_symlink("a.txt", root / "link.txt");
        std::filesystem::create_directory_symlink("..", root / "sub/up");
        std::filesystem::create_symlink("nowhere", root / "dangling");
        std::filesystem::create_symlink("y", root / "x");
        std::filesystem::create_symlink("x", root / "y");
        EXPECT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
    }
};

// A run never reads its own output: an input that is the file standard
// output goes to (appended to, met in the tree being walked, or named through
// /proc) is passed over with a message and exit status 1, the rest scanned.
TEST(ManyInputs, NoRunReadsItsOwnOutput) {
    TempDir dir;
    dir.write("f", std::string("\0\0Hello own output\0\0", 20));
    std::filesystem::create_directory(dir.path() / "tree");
    dir.write("tree/a.txt", std::string("Hello tree file\0", 16));
    const std::string exe = shell_quote(VELMORAT_EXE);
    struct Case {
        std::string command, out_file, message;
        std::string out;  // what the output file holds afterwards
    };
    const Case cases[] = {
        {"cd . && " + exe + " -qdsu8 f >> f", "f", own_output_message("f"),
         std::string("\0\0Hello own output\0\0", 20)},
        {"cd tree && " + exe + " --recursive -qdj8 . > out.jsonl", "tree/out.jsonl",
         own_output_message("./out.jsonl"),
         "{\"file\":\"./a.txt\",\"offset\":0,\"length\":15,\"encoding\":\"utf-8\",\"name\":"
         "\"utf-8,Unicode (UTF-8)\",\"text\":\"Hello tree file\"}\n"},
        {exe + " -qdsu8 /proc/self/fd/1 > o", "o", own_output_message("/proc/self/fd/1"), ""},
        // the files of m, made in a directory the walk comes to later
        {"cd tree && mkdir -p z && cd z && " + exe + " --recursive -qdmu8 .. > list", "tree/z/list",
         own_output_message("../z/list") + own_output_message("../z/v_utf-8,Unicode (UTF-8)"),
         "v_utf-8,Unicode (UTF-8)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string line = "cd " + shell_quote(dir.path().string()) + " && (" + c.command +
                                 ") 2>err; echo $? >status";
        ASSERT_EQ(std::system(line.c_str()), 0);
        EXPECT_EQ(read_file_bytes(dir.path() / "status"), "1\n");
        EXPECT_EQ(read_file_bytes(dir.path() / "err"), c.message);
        EXPECT_EQ(read_file_bytes(dir.path() / c.out_file), c.out);
    }
}

// The kernel's views of itself are not walked into (a walk of / would read
// /proc/self/pagemap, 256 GiB, and follow fd links to its own output); files
// are.
TEST(Recursive, TellsTheKernelsFileSystemsFromFiles) {
    TempDir dir;
    EXPECT_FALSE(platform::is_pseudo_file_system(dir.path().string()));
    EXPECT_FALSE(platform::is_pseudo_file_system("/"));
    if (std::filesystem::exists("/proc/self")) {
        EXPECT_TRUE(platform::is_pseudo_file_system("/proc"));
        EXPECT_TRUE(platform::is_pseudo_file_system("/proc/self/fd"));
    }
    if (std::filesystem::exists("/sys/kernel")) {
        EXPECT_TRUE(platform::is_pseudo_file_system("/sys"));
    }
}

TEST(Recursive, WalksTheTreeInByteOrderAndReportsWhatCannotBeRead) {
    Tree t;
    const std::string files = labelled_block("tree/B.txt", "Upper case first") +
                              labelled_block("tree/a.txt", "Hello tree") +
                              labelled_block("tree/link.txt", "Hello tree") +
                              labelled_block("tree/sub/c.txt", "deep inside");
    // (--recursive is a long option: each says why.)
    const std::string unreachable =
        cannot_open_reason_message("tree/dangling", "No such file or directory") +
        cannot_open_reason_message("tree/x", "Too many levels of symbolic links") +
        cannot_open_reason_message("tree/y", "Too many levels of symbolic links");
    for (const std::string root : {"tree", "tree/"}) {
        SCOPED_TRACE(root);
        const RunResult r = run_velmorat({"--recursive", "-qdsu8", root}, t.dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, files);
        EXPECT_EQ(r.err, unreachable);
    }
    // a file among the inputs is scanned as it is, labelled as in the walk
    const RunResult file = run_velmorat({"--recursive", "-qdsu8", "tree/a.txt"}, t.dir.path());
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.out, labelled_block("tree/a.txt", "Hello tree"));
}

TEST(Recursive, PermissionsThatDenyAreReportedAndSkipped) {
    // Root reads whatever the permissions say: it runs the walk as nobody.
    const bool as_root = ::geteuid() == 0;
    if (as_root && run_shell("setpriv --version", ".").status != 0)
        GTEST_SKIP() << "permissions do not bite for root, and setpriv is missing";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const auto root = dir.path() / "tree";
    std::filesystem::create_directories(root / "closed");
    dir.write("tree/closed/inside.txt", "never seen");
    dir.write("tree/open.txt", "Hello open");
    dir.write("tree/secret.txt", "never read");
    ::chmod((root / "closed").c_str(), 0);
    ::chmod((root / "secret.txt").c_str(), 0);
    const RunResult r =
        as_root ? run_shell(
                      "setpriv --reuid=65534 --regid=65534 --clear-groups \"$VELMORAT\" "
                      "--recursive -qdsu8 tree",
                      dir.path())
                : run_velmorat({"--recursive", "-qdsu8", "tree"}, dir.path());
    ::chmod((root / "closed").c_str(), 0700);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, labelled_block("tree/open.txt", "Hello open"));
    EXPECT_EQ(r.err, cannot_read_directory_message("tree/closed", "Permission denied") +
                         cannot_open_reason_message("tree/secret.txt", "Permission denied"));
}

// A chain of directories whose names together pass the system's limit on a
// name (PATH_MAX), made and taken away a directory at a time, as no single
// name reaches into it.
class DeepChain {
  public:
    static constexpr int LEVELS = 40;  // of 120 bytes each: 4,840 bytes in all
    explicit DeepChain(const std::filesystem::path& top) : top_(top) {
        std::filesystem::create_directory(top_);
        int at = ::open(top_.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < LEVELS; ++i) {
            EXPECT_EQ(::mkdirat(at, level().c_str(), 0700), 0);
            const int next = ::openat(at, level().c_str(), O_RDONLY | O_DIRECTORY);
            ::close(at);
            at = next;
            if (i == LEVELS / 2) put(at, "middle.txt", "Halfway down the tree");
        }
        put(at, "bottom.txt", "At the bottom of the tree");
        ::close(at);
    }
    ~DeepChain() { take_away(::open(top_.c_str(), O_RDONLY | O_DIRECTORY), 0); }
    DeepChain(const DeepChain&) = delete;
    DeepChain& operator=(const DeepChain&) = delete;

    static std::string level() { return std::string(119, 'd') + "/"; }
    // The name of a file `depth` levels down, from the top's own name.
    std::string name(const std::string& top, int depth, const std::string& file) const {
        std::string path = top + "/";
        for (int i = 0; i < depth; ++i) path += level();
        return path + file;
    }

  private:
    static void put(int at, const char* file, const std::string& text) {
        const int fd = ::openat(at, file, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
    }
    static void take_away(int at, int depth) {
        if (at < 0) return;
        const std::string dir = std::string(119, 'd');
        if (depth < LEVELS) {
            take_away(::openat(at, dir.c_str(), O_RDONLY | O_DIRECTORY), depth + 1);
            ::unlinkat(at, dir.c_str(), AT_REMOVEDIR);
        }
        ::unlinkat(at, "middle.txt", 0);
        ::unlinkat(at, "bottom.txt", 0);
        ::close(at);
    }
    std::filesystem::path top_;
};

// Names longer than PATH_MAX: the walk reaches the bottom of such a tree, and
// such a name given as an input opens.
TEST(Recursive, WalksATreeDeeperThanTheLimitOfAName) {
    TempDir dir;
    const DeepChain chain(dir.path() / "tree");
    const std::string middle = chain.name("tree", DeepChain::LEVELS / 2 + 1, "middle.txt");
    const std::string bottom = chain.name("tree", DeepChain::LEVELS, "bottom.txt");
    ASSERT_GT(bottom.size(), static_cast<std::size_t>(PATH_MAX));
    const RunResult walk = run_velmorat({"--recursive", "-qdsu8", "tree"}, dir.path());
    EXPECT_EQ(walk.status, 0) << walk.err.substr(0, 300);
    EXPECT_EQ(walk.out, labelled_block(bottom, "At the bottom of the tree") +
                            labelled_block(middle, "Halfway down the tree"));
    EXPECT_EQ(walk.err, "");
    const RunResult named = run_velmorat({"-qdsu8", bottom, middle}, dir.path());
    EXPECT_EQ(named.status, 0) << named.err.substr(0, 300);
    EXPECT_EQ(named.out, walk.out);
}

TEST(Names, AnyByteOnPosixComesVerbatimFromTheCommandLine) {
    TempDir dir;
    const std::vector<std::string> names = {"q\"uote.bin", "new\nline.bin", "bad\xFF.bin"};
    for (const std::string& name : names) dir.write(name, "Hello");
    // alone, each is the one input: no label
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const RunResult r = run_velmorat({"-qds8", name}, dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, output_block(UTF8_NAME, u"Hello"));
    }
    // labels in UTF-8 text show the bytes as they are
    std::vector<std::string> args = {"-qdsu8"};
    args.insert(args.end(), names.begin(), names.end());
    const RunResult text = run_velmorat(args, dir.path());
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, labelled_block(names[0], "Hello") + labelled_block(names[1], "Hello") +
                            labelled_block(names[2], "Hello"));
    // UTF-16LE and JSON show a byte that is no UTF-8 as U+FFFD; JSON escapes
    args[0] = "-qds8";
    EXPECT_EQ(run_velmorat(args, dir.path()).out,
              output_block(u"q\"uote.bin: " + UTF8_NAME, u"Hello") +
                  output_block(u"new\nline.bin: " + UTF8_NAME, u"Hello") +
                  output_block(u"bad\xFFFD.bin: " + UTF8_NAME, u"Hello"));
    args[0] = "-qdj8";
    EXPECT_EQ(run_velmorat(args, dir.path()).out, json_line("q\\\"uote.bin", 0, "Hello") +
                                                      json_line("new\\u000aline.bin", 0, "Hello") +
                                                      json_line("bad\xEF\xBF\xBD.bin", 0, "Hello"));
}

// examples/sample.bin has text for every one of the 236 encodings.
std::size_t files_made(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        n += e.path().filename().string().starts_with("v_");
    return n;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(OpenFiles, ALowSoftLimitIsRaisedSoThatEveryFileIsMade) {
    const RunResult hard = run_shell("ulimit -Hn", std::filesystem::current_path());
    if (hard.out != "unlimited\n" && std::atol(hard.out.c_str()) < 300)
        GTEST_SKIP() << "the hard limit of open files is too low: " << hard.out;
    TempDir dir;
    std::filesystem::copy_file(VELMORAT_SOURCE_DIR "/examples/sample.bin", dir.path() / "in.bin");
    const RunResult r = run_shell("ulimit -Sn 40 && \"$VELMORAT\" -qdmu0 in.bin", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(files_made(dir.path()), 236u);
    EXPECT_EQ(count_of(r.out, "\n"), 236u);
}

TEST(OpenFiles, AHardLimitTooLowIsToldOnceAndEachFileNotMadeIsNamed) {
#ifdef VELMORAT_SANITIZED
    // Their runtime opens descriptors of its own to check memory, and finds
    // none left once the program has used them all.
    GTEST_SKIP() << "not under the sanitizers";
#endif
    TempDir dir;
    std::filesystem::copy_file(VELMORAT_SOURCE_DIR "/examples/sample.bin", dir.path() / "in.bin");
    const RunResult r = run_shell("ulimit -n 40 && \"$VELMORAT\" -qdmu0 in.bin", dir.path());
    EXPECT_EQ(r.status, 1);
    const std::size_t made = files_made(dir.path());
    EXPECT_GT(made, 0u);
    EXPECT_LT(made, 236u);
    EXPECT_EQ(count_of(r.out, "\n"), 236u);  // every file is listed as it is tried
    EXPECT_TRUE(r.err.starts_with(open_file_limit_message())) << r.err.substr(0, 200);
    EXPECT_EQ(count_of(r.err, open_file_limit_message()), 1u);
    EXPECT_EQ(count_of(r.err, "Can't write file!\r\n"), 236u - made);
}

}  // namespace
}  // namespace velmorat::test
