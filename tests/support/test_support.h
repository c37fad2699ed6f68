// Helpers shared by the tests: walking a table as the program does, running
// the built executable as a user would, and UTF-16LE bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tables/trie_node.h"

namespace velmorat::test {

// Whether the tests run under CI (CI set and not empty), whose set-up
// installs every tool the tests use.
bool under_ci();

// For a test that needs a tool the machine may lack: without it the test is
// skipped, or fails under CI, where its absence is a fault of the set-up.
#define VELMORAT_NEED_TOOL(present, tool)                                                \
    do {                                                                                 \
        if (!(present)) {                                                                \
            if (::velmorat::test::under_ci())                                            \
                FAIL() << (tool) << " is not installed (scripts/install_test_tools.sh)"; \
            GTEST_SKIP() << (tool) << " is not installed";                               \
        }                                                                                \
    } while (0)

struct DecodedChar {
    std::uint64_t position;  // of the character's last byte, counted from 0
    std::uint32_t depth;     // byte-sequence length
    std::uint32_t code_point;
    bool operator==(const DecodedChar&) const = default;
};

// Every character the trie completes, stepping each byte from the root as the
// program does.
std::vector<DecodedChar> decode_all(const TrieNode* trie, const std::string& bytes);
std::vector<DecodedChar> decode_all(int record, const std::string& bytes);
// Just the code points.
std::u16string decode_text(int record, const std::string& bytes);

// A fresh empty directory, removed with its content at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes bytes into the named file inside the directory; returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;

  private:
    std::filesystem::path path_;
};

std::string read_file_bytes(const std::filesystem::path& path);

struct RunResult {
    std::string out;  // standard output bytes
    std::string err;  // standard error bytes
    int status = -1;  // exit status
};

// Runs the built executable with the given arguments (each passed as one
// word) in the directory `dir`, standard input empty.
RunResult run_velmorat(const std::vector<std::string>& args, const std::filesystem::path& dir);
// The same for another executable (the reference build).
RunResult run_velmorat_exe(const std::string& exe, const std::vector<std::string>& args,
                           const std::filesystem::path& dir);
// The word in single quotes, for a shell command line.
std::string shell_quote(const std::string& word);
// Runs a shell command line in `dir`, standard input empty unless the command
// says otherwise; "$VELMORAT" in it is the built executable.
RunResult run_shell(const std::string& command, const std::filesystem::path& dir);
// Writes `input` to "input.bin" in a fresh directory and runs `velmorat OPTIONS input.bin`.
RunResult run_on_bytes(const std::string& options, const std::string& input);

// UTF-16LE bytes of a text.
std::string utf16le(const std::u16string& text);
// The bytes of one output block: CR LF, CR LF, name, CR LF, text.
std::string output_block(const std::u16string& name, const std::u16string& text);
// Blocks of a standard-output stream as (name, text) pairs; for readable
// comparisons.
std::vector<std::pair<std::u16string, std::u16string>> split_blocks(const std::string& out);
// The texts of the blocks written under one name, in output order.
std::vector<std::u16string> texts_under(const std::string& out, const std::u16string& name);
// "81 5C" -> those two bytes.
std::string hex_bytes(const char* hex);
// A UTF-16 text as UTF-8 (a lone surrogate as its own sequence), for
// comparisons with input bytes and for failure messages.
std::string narrow(const std::u16string& text);

}  // namespace velmorat::test
