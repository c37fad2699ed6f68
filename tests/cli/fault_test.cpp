// Bad input and failing surroundings, through the executable: FIFOs, huge and
// odd command lines, odd names, outputs that fail, reads that fail. The
// program must never hang or crash, and must say what went wrong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "cli/encoding_names.h"
#include "cli/messages.h"
#include "test_support.h"

extern char** environ;

namespace velmorat::test {
namespace {

const std::u16string UTF8_NAME = u"utf-8,Unicode (UTF-8)";
const std::string UTF8_FILE = "v_utf-8,Unicode (UTF-8)";

struct Spawned {
    RunResult result;
    bool timed_out = false;
};

// Runs velmorat with exactly these arguments (no shell: a shell's own
// command line could not hold a 1 MiB one) in `dir`, standard output to
// `stdout_path` (a file of the directory when empty), extra environment
// entries added; killed after `seconds`.
Spawned spawn_velmorat(const std::vector<std::string>& args, const std::filesystem::path& dir,
                       const std::string& stdout_path = "",
                       const std::vector<std::string>& extra_env = {}, int seconds = 120) {
    const std::string out_path = stdout_path.empty() ? (dir / ".stdout").string() : stdout_path;
    const std::string err_path = (dir / ".stderr").string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& extra : extra_env) {
        const std::string key = extra.substr(0, extra.find('=') + 1);
        bool merged = false;
        for (std::string& e : env) {
            // sanitizer options add up instead of replacing each other
            if (e.compare(0, key.size(), key) == 0 && key.find("_OPTIONS=") != std::string::npos) {
                e += ":" + extra.substr(key.size());
                merged = true;
            }
        }
        if (!merged) env.push_back(extra);
    }
    std::vector<char*> argv{const_cast<char*>(VELMORAT_EXE)}, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    Spawned s;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            s.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    s.result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (stdout_path.empty()) s.result.out = read_file_bytes(out_path);
    s.result.err = read_file_bytes(err_path);
    std::filesystem::remove(dir / ".stdout");
    std::filesystem::remove(err_path);
    return s;
}

// Text of every kind and length, some of it across read boundaries.
std::string text_input(std::size_t size) {
    std::string data;
    for (int i = 0; data.size() < size; ++i)
        data += "line " + std::to_string(i) + std::string(i % 7, '\x01') +
                std::string(static_cast<std::size_t>(i % 300), static_cast<char>('a' + i % 26)) +
                "\n";
    data.resize(size);
    return data;
}

// Writes `bytes` into the FIFO from another thread once a reader has opened
// it; gives up when none comes within the time.
class FifoWriter {
  public:
    FifoWriter(const std::filesystem::path& fifo, std::string bytes)
        : thread_([fifo, bytes = std::move(bytes)] {
              const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
              int fd = -1;
              while ((fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
                  if (errno != ENXIO || std::chrono::steady_clock::now() > deadline) return;
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
              fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
              // a reader that stops early makes the write fail (EPIPE), not hang
              for (std::size_t at = 0; at < bytes.size();) {
                  const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
                  if (n <= 0) break;
                  at += static_cast<std::size_t>(n);
              }
              close(fd);
          }) {}
    ~FifoWriter() { thread_.join(); }

  private:
    std::thread thread_;
};

class Faults : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }
};

TEST_F(Faults, FifoIsReadToItsEndInPiecesAsAFileIs) {
    // a pipe hands out at most 64 KiB a read: short reads are not the end
    const std::string data = text_input(400000);
    TempDir dir;
    dir.write("file.bin", data);
    ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    for (const std::string options : {"-qds8", "-qps8", "-qdsW"}) {
        SCOPED_TRACE(options);
        const Spawned from_file = spawn_velmorat({options, "file.bin"}, dir.path());
        Spawned from_fifo;
        {
            FifoWriter writer(dir.path() / "fifo", data);
            from_fifo = spawn_velmorat({options, "fifo"}, dir.path(), "", {}, 60);
        }
        EXPECT_FALSE(from_fifo.timed_out);
        EXPECT_EQ(from_fifo.result.status, 0);
        EXPECT_EQ(from_fifo.result.err, "");
        EXPECT_FALSE(from_file.result.out.empty());
        EXPECT_TRUE(from_fifo.result.out == from_file.result.out);
    }
}

TEST_F(Faults, OddWordsOnTheCommandLine) {
    TempDir dir;
    dir.write("f", "Hello");
    dir.write("say hi.txt", "Hello");
    const std::string usage = usage_text() + missing_options_message();
    const std::string hello = output_block(UTF8_NAME, u"Hello");
    const std::string labelled_hello = output_block(u"f: " + UTF8_NAME, u"Hello");
    const std::string long_name(128 * 1024 - 32, 'x');
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    const std::vector<Case> cases = {
        // an empty word first: no option is read, so not even "q"
        {{"", "-qds8", "f"}, 2, "", banner_text() + usage},
        // a double quote, an odd number of them too, is part of a name as the
        // shell passed it
        {{"-qds8", "f", "\""}, 1, labelled_hello, cannot_open_input_message("\"")},
        {{"-qds8", "f", "\"\"\""}, 1, labelled_hello, cannot_open_input_message("\"\"\"")},
        {{"-qds8", "\"f\""}, 1, "", usage_text() + cannot_open_message("\"f\"")},
        {{"-qds8", "say \"hi\".txt"}, 1, "", usage_text() + cannot_open_message("say \"hi\".txt")},
        // every word after the name is one more input, an empty one too
        {{"-qds8", "f", "", "-qpm0", "more words"},
         1,
         labelled_hello,
         cannot_open_input_message("") + cannot_open_input_message("-qpm0") +
             cannot_open_input_message("more words")},
        // a missing name in odd bytes comes back in the message unchanged
        {{"-qds8", "gone\xFE \xC3\xBC\t.bin"},
         1,
         "",
         usage_text() + cannot_open_message("gone\xFE \xC3\xBC\t.bin")},
        // and so does a long option, with a blank in it or not, or an encoding
        // name, however long
        {{"-qds8", "--t\xC3\xBCt", "f"},
         2,
         "",
         usage_text() +
             option_error_message({OptionProblem::unknown_option, "--t\xC3\xBCt", "", {}})},
        {{"-qds8", "--a b", "f"},
         2,
         "",
         usage_text() + option_error_message({OptionProblem::unknown_option, "--a b", "", {}})},
        {{"-qds", "--encodings=utf-8," + long_name, "f"},
         2,
         "",
         usage_text() + option_error_message({OptionProblem::unknown_encoding, "--encodings",
                                              long_name, closest_names(long_name, 5)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const Spawned s = spawn_velmorat(c.args, dir.path());
        EXPECT_EQ(s.result.status, c.status);
        EXPECT_EQ(s.result.out, c.out);
        EXPECT_EQ(s.result.err, c.err);
    }
}

TEST_F(Faults, CommandLineOfOneMebibyte) {
    // Linux holds one argument to 128 KiB (MAX_ARG_STRLEN) and all of them,
    // with the environment, to ARG_MAX: the mebibyte comes in words.
    constexpr std::size_t WORD = 128 * 1024 - 1;  // with its terminator, the most one word may be
    constexpr std::size_t WORDS = 8;
    if (sysconf(_SC_ARG_MAX) < static_cast<long>(WORDS * (WORD + 1) + 256 * 1024))
        GTEST_SKIP() << "ARG_MAX is too small for a 1 MiB command line";
    TempDir dir;
    dir.write("f", "Hello");
    // eight option words of letters, each letter applied on its own
    std::vector<std::string> options(WORDS, "-" + std::string(WORD - 1, '8'));
    options.back() = "-q" + std::string(WORD - 4, 'W') + "ds";
    std::vector<std::string> args = options;
    args.push_back("f");
    const Spawned s = spawn_velmorat(args, dir.path());
    EXPECT_EQ(s.result.status, 0);
    EXPECT_EQ(s.result.err, "");
    EXPECT_NE(s.result.out.find(output_block(UTF8_NAME, u"Hello")), std::string::npos);

    // the mebibyte in names of 128 KiB that no file has: each message shows
    // its name whole
    const std::string long_name(WORD, 'n');
    args = {"-qds8", long_name};
    args.insert(args.end(), WORDS - 1, std::string(WORD, 'x'));
    const Spawned missing = spawn_velmorat(args, dir.path());
    EXPECT_EQ(missing.result.status, 1);
    std::string messages = cannot_open_input_message(long_name);
    for (std::size_t i = 1; i < WORDS; ++i) messages += cannot_open_input_message(args[i + 1]);
    EXPECT_TRUE(missing.result.err == messages);
}

TEST_F(Faults, StandardOutputThatCannotBeWritten) {
    TempDir dir;
    dir.write("small", "Hello");
    dir.write("large", text_input(3 << 20));
    // the small output fails only at the last flush; in "m" the list of files
    // is what goes to standard output
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-qds8", "small"},
                                               {"-qds8", "large"},
                                               {"-qdm8", "small"},
                                               {"--list-encodings", "small"},
                                               {"--help", "small"}}) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const Spawned s = spawn_velmorat(args, dir.path(), "/dev/full");
        EXPECT_FALSE(s.timed_out);
        EXPECT_EQ(s.result.status, 1);
        EXPECT_EQ(s.result.err, cannot_write_stdout_message());
    }
}

TEST_F(Faults, SlowReaderOfANonBlockingPipe) {
    // Standard output may come non-blocking (a shared pipe whose other user
    // set the flag): a full pipe then stalls the scan, and loses nothing.
    TempDir dir;
    dir.write("large", text_input(3 << 20));
    const Spawned to_file = spawn_velmorat({"-qds8", "large"}, dir.path());
    ASSERT_EQ(to_file.result.status, 0);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        if (chdir(dir.path().c_str()) != 0) _exit(127);
        execl(VELMORAT_EXE, VELMORAT_EXE, "-qds8", "large", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char piece[8192];
    for (int reads = 0;; ++reads) {
        // now and then the reader pauses, so the writer finds the pipe full
        if (reads % 64 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const ssize_t n = read(fds[0], piece, sizeof piece);
        if (n <= 0) break;
        out.append(piece, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(out.size(), to_file.result.out.size());
    EXPECT_TRUE(out == to_file.result.out);
}

TEST_F(Faults, OutputFileThatCannotBeWritten) {
    // the file opens, but every write to it fails (no space left)
    TempDir dir;
    dir.write("in.bin", "Hello world");
    std::filesystem::create_symlink("/dev/full", dir.path() / UTF8_FILE);
    const Spawned s = spawn_velmorat({"-qdmW", "in.bin"}, dir.path());
    EXPECT_EQ(s.result.status, 1);
    EXPECT_EQ(s.result.err, cannot_write_file_message(UTF8_FILE));
    EXPECT_NE(s.result.out.find(UTF8_FILE + "\r\n"), std::string::npos);
    const std::u16string w1252 = u"windows-1252,ANSI Latin 1; Western European (Windows)";
    EXPECT_EQ(read_file_bytes(dir.path() / ("v_" + narrow(w1252))),
              "\xFF\xFE" + utf16le(w1252 + u"\r\nHello world"));
}

TEST_F(Faults, ReadThatFailsAtOnce) {
    // reading a process's memory at offset 0 fails: nothing is mapped there
    TempDir dir;
    const Spawned s = spawn_velmorat({"-qds8", "/proc/self/mem"}, dir.path());
    if (s.result.status == 0) GTEST_SKIP() << "/proc/self/mem reads here";
    EXPECT_EQ(s.result.status, 1);
    EXPECT_EQ(s.result.out, "");
    EXPECT_EQ(s.result.err, cannot_read_message("/proc/self/mem"));
}

TEST_F(Faults, ReadThatFailsMidFileKeepsWhatWasScanned) {
    // A preloaded helper makes reads of regular files fail with EIO from a
    // given offset on, after two full reads and a short one.
    constexpr std::size_t FAIL_AT = 300000;
    std::string data(400000, '\n');
    data.replace(10, 12, "first string");
    data.replace(FAIL_AT - 7, 14, "cut off here!!");  // seven characters before the failure
    data.replace(FAIL_AT + 100, 5, "never");
    TempDir dir;
    dir.write("in.bin", data);
    const std::vector<std::string> env = {std::string("LD_PRELOAD=") + VELMORAT_READ_ERROR_SHIM,
                                          "VELMORAT_FAIL_READ_AFTER=" + std::to_string(FAIL_AT),
                                          // the sanitizers' runtime must otherwise come first
                                          "ASAN_OPTIONS=verify_asan_link_order=0"};
    const Spawned blocks = spawn_velmorat({"-qds8", "in.bin"}, dir.path(), "", env);
    EXPECT_EQ(blocks.result.status, 1);
    EXPECT_EQ(blocks.result.err, cannot_read_message("in.bin"));
    EXPECT_EQ(blocks.result.out,
              output_block(UTF8_NAME, u"first string") + output_block(UTF8_NAME, u"cut off"));

    const Spawned files = spawn_velmorat({"-qdm8", "in.bin"}, dir.path(), "", env);
    EXPECT_EQ(files.result.status, 1);
    EXPECT_EQ(files.result.err, cannot_read_message("in.bin"));
    EXPECT_EQ(files.result.out, UTF8_FILE + "\r\n");
    EXPECT_EQ(read_file_bytes(dir.path() / UTF8_FILE),
              "\xFF\xFE" + utf16le(UTF8_NAME + u"\r\nfirst string\r\ncut off"));
}

}  // namespace
}  // namespace velmorat::test
