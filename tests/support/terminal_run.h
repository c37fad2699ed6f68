// Runs the built executable with its standard error (and, if asked, its
// standard output) on a pseudo-terminal of its own, as a user at a terminal
// would see it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmorat::test {

struct TerminalRun {
    std::string terminal;  // every byte written to the terminal
    std::string out;       // standard output, when it went to a file
    int status = -1;
};

// Whether this machine hands out pseudo-terminals (a bare container may not).
bool pseudo_terminals_available();

// The terminal is in raw mode, so its bytes arrive untranslated. Fails the
// test (and returns status -1) when no pseudo-terminal can be had.
TerminalRun run_on_terminal(const std::string& exe, const std::vector<std::string>& args,
                            const std::filesystem::path& dir, bool stdout_on_terminal);

}  // namespace velmorat::test
