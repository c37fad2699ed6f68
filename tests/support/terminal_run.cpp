/*
 * Opens a pseudo-terminal pair, forks a child onto the slave side and reads the master side until
 * the child has exited, so a child that fills the terminal's buffer is not left blocked. Standard
 * output kept off the terminal passes through a file in the working directory, which is read and
 * removed once the child is reaped. The availability check tries the same opening steps without
 * starting anything.
 */
#include "terminal_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "test_support.h"

namespace velmorat::test {
namespace {

// Needs a non-blocking master: read then fails once nothing is waiting, which ends the loop
// instead of hanging it.
void drain(int master, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) return;
        into.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

bool pseudo_terminals_available() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return false;
    const bool usable = ::grantpt(master) == 0 && ::unlockpt(master) == 0;
    ::close(master);
    return usable;
}

TerminalRun run_on_terminal(const std::string& exe, const std::vector<std::string>& args,
                            const std::filesystem::path& dir, bool stdout_on_terminal) {
    TerminalRun run;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        if (master >= 0) ::close(master);
        return run;
    }
    const std::string slave_name = ::ptsname(master);
    // The parent keeps the terminal open too, so that it never hangs up
    // while output is still to be read.
    const int slave = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    const std::string out_path = (dir / ".terminal-stdout").string();
    std::vector<std::string> words{exe};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers lead into the strings of words, which must stay unchanged until the exec. All
    // of this is built before the fork because the child must not allocate.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string dir_name = dir.string();

    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::setsid();
        // Opened before the chdir, so a relative out_path names the same file the parent reads
        // later. A relative exe, in contrast, is looked up from dir.
        const int null_in = ::open("/dev/null", O_RDONLY);
        const int out = stdout_on_terminal
                            ? slave
                            : ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::chdir(dir_name.c_str()) != 0 || null_in < 0 || out < 0) ::_exit(126);
        ::dup2(null_in, 0);
        ::dup2(out, 1);
        ::dup2(slave, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int wait_status = 0;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        ::poll(&p, 1, 50);
        drain(master, run.terminal);
        if (::waitpid(pid, &wait_status, WNOHANG) == pid) break;
    }
    // Picks up what the child wrote between the last drain and its exit.
    drain(master, run.terminal);
    ::close(slave);
    ::close(master);
    // A child ended by a signal has no exit status and reports -1.
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    if (!stdout_on_terminal) {
        run.out = read_file_bytes(out_path);
        std::filesystem::remove(out_path);
    }
    return run;
}

}  // namespace velmorat::test
