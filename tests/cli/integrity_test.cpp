// No string is lost: every string of four or more characters that the plain
// engine finds comes out of the fast engine whole, in both output modes, on
// inputs large enough to cross many read and batch boundaries, with strings
// placed right at those boundaries and runs far longer than one block.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "test_support.h"

namespace velmorat::test {
namespace {

#ifdef VELMORAT_SANITIZED
constexpr std::size_t INPUT_SIZE = 300000;  // the plain engine is slow there
#else
constexpr std::size_t INPUT_SIZE = 1600000;
#endif

using Strings = std::map<std::u16string, std::vector<std::u16string>>;  // by encoding name

std::string letters(std::size_t n, unsigned seed) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i * 7 + seed) % 26);
    return s;
}

// Random bytes; ASCII strings of many lengths (none a multiple of 256, see
// strings_of_blocks) at every multiple of 65536 (the fast engine's batch;
// every second one is a multiple of 131072, the read): ending just before
// it, beginning on it, across it, beginning one byte before it; UTF-16LE and
// UTF-8 text between.
std::string corpus(std::vector<std::u16string>& planted) {
    std::mt19937 rng(8);
    std::string data(INPUT_SIZE, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    const std::size_t lengths[] = {4, 5, 9, 255, 257, 700, 3001};
    std::size_t k = 0;
    for (std::size_t boundary = 65536; boundary + 30000 < INPUT_SIZE; boundary += 65536, ++k) {
        const std::string text = letters(lengths[k % 7], static_cast<unsigned>(k));
        const std::size_t starts[] = {boundary - text.size(), boundary, boundary - text.size() / 2,
                                      boundary - 1};
        // a line feed on each side ends every run
        data.replace(starts[k % 4] - 1, text.size() + 2, "\n" + text + "\n");
        planted.emplace_back(text.begin(), text.end());
        std::string wide;
        for (char c : letters(300 + k, static_cast<unsigned>(k))) wide += std::string{c, '\0'};
        data.replace(boundary + 8000, wide.size(), wide);
        data.replace(boundary + 20000, 14, "\n\xC3\xA9t\xC3\xA9 caf\xC3\xA9\n");
    }
    return data;
}

// Each file made in "m" mode holds its strings one a line after the name.
Strings strings_of_files(const std::filesystem::path& dir) {
    Strings found;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string file = e.path().filename().string();
        if (file.rfind("v_", 0) != 0) continue;
        const std::string bytes = read_file_bytes(e.path());
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           static_cast<unsigned char>(bytes[i + 1]) << 8);
        const std::size_t name_end = units.find(u"\r\n");
        std::vector<std::u16string>& list = found[units.substr(0, name_end)];
        for (std::size_t at = name_end; at != std::u16string::npos;) {
            const std::size_t next = units.find(u"\r\n", at + 2);
            list.push_back(
                units.substr(at + 2, next == std::u16string::npos ? next : next - at - 2));
            at = next;
        }
    }
    return found;
}

// Blocks of standard output, a string's blocks joined again: a full block
// (256 characters) followed by another of the same encoding continues it.
// (A string whose length is a multiple of 256 would be taken as joined with
// the next: the corpus holds none.)
Strings strings_of_blocks(const std::string& out) {
    Strings found;
    std::map<std::u16string, bool> continues;
    for (const auto& [name, text] : split_blocks(out)) {
        std::vector<std::u16string>& list = found[name];
        if (continues[name])
            list.back() += text;
        else
            list.push_back(text);
        continues[name] = text.size() == 256;
    }
    return found;
}

struct Scan {
    RunResult result;
    Strings strings;
};

Scan scan(const char* exe, const std::string& options, const std::string& input) {
    TempDir dir;
    dir.write("input.bin", input);
    Scan s;
    s.result = run_velmorat_exe(exe, {options, "input.bin"}, dir.path());
    s.strings = options.find('m') != std::string::npos ? strings_of_files(dir.path())
                                                       : strings_of_blocks(s.result.out);
    return s;
}

// The strings of `expected` that `actual` lacks, for a readable failure.
std::vector<std::string> lost(const Strings& expected, const Strings& actual) {
    std::vector<std::string> missing;
    for (const auto& [name, list] : expected) {
        const auto it = actual.find(name);
        std::multiset<std::u16string> have;
        if (it != actual.end()) have.insert(it->second.begin(), it->second.end());
        for (const std::u16string& s : list) {
            const auto found = have.find(s);
            if (found == have.end())
                missing.push_back(narrow(name) + ": " + narrow(s.substr(0, 40)));
            else
                have.erase(found);
        }
    }
    return missing;
}

TEST(Integrity, NoStringIsLostAtBoundariesOrInLongRuns) {
    std::vector<std::u16string> planted;
    const std::string input = corpus(planted);
    // few encodings, so the plain engine gets through a large input: UTF-8,
    // the Windows pages with UTF-16LE Basic Latin, UTF-7
    for (const std::string selection : {"8", "W", "7"}) {
        SCOPED_TRACE(selection);
        const Scan reference = scan(VELMORAT_REFERENCE_EXE, "-qdm" + selection, input);
        if (selection != "7") {
            // the plain engine itself finds every planted string whole
            EXPECT_EQ(lost({{u"utf-8,Unicode (UTF-8)", planted}}, reference.strings),
                      std::vector<std::string>{});
        }
        for (const std::string mode : {"-qdm", "-qds"}) {
            SCOPED_TRACE(mode);
            const Scan fast = scan(VELMORAT_EXE, mode + selection, input);
            EXPECT_EQ(fast.result.status, 0);
            EXPECT_EQ(lost(reference.strings, fast.strings), std::vector<std::string>{});
            // and nothing more, in the same order
            EXPECT_TRUE(fast.strings == reference.strings);
        }
    }
}

}  // namespace
}  // namespace velmorat::test
