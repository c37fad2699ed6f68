/*
 * Decodes bytes through a table, runs executables through the system shell, and builds or splits
 * the UTF-16LE blocks they print. Each run sends output, errors and exit status to three dot files
 * in the working directory, reads them back into a RunResult and deletes them. Runs that overlap
 * in time therefore need separate directories. That directory should be an absolute path, since
 * the shell opens the files after its cd.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/utf16_to_utf8.h"
#include "tables/decoder_step.h"
#include "tables/table_blob.h"

namespace velmorat::test {

bool under_ci() {
    const char* ci = std::getenv("CI");
    return ci && *ci;
}

std::vector<DecodedChar> decode_all(const TrieNode* trie, const std::string& bytes) {
    std::vector<DecodedChar> out;
    std::uint32_t current = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const Decoded d = decoder_step(trie, current, static_cast<std::uint8_t>(bytes[i]));
        // Depth 0 means no character ended on this byte. Otherwise i is where its last byte lies:
        // a two-byte character at the start of the input is recorded as position 1, depth 2.
        if (d.depth != 0) out.push_back({i, d.depth, d.code_point});
    }
    return out;
}

std::vector<DecodedChar> decode_all(int record, const std::string& bytes) {
    return decode_all(record_trie(record).data(), bytes);
}

std::u16string decode_text(int record, const std::string& bytes) {
    std::u16string text;
    for (const DecodedChar& c : decode_all(record, bytes))
        text += static_cast<char16_t>(c.code_point);
    return text;
}

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("velmorat-test-" + std::to_string(rd()));
        // False means the directory already exists, so another number is drawn; other failures
        // throw and end the loop.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // Entries can't be removed from a directory its owner may not write or search, so a test that
    // took those rights away still gets its clean-up. Errors go to ec because a destructor must
    // not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& bytes) const {
    const auto p = path_ / name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

std::string read_file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string shell_quote(const std::string& word) {
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the word, adds an escaped one
    // and reopens it: it's becomes 'it'\''s'.
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

RunResult run_shell(const std::string& command, const std::filesystem::path& dir) {
    const auto out = dir / ".stdout", err = dir / ".stderr", rc = dir / ".status";
    // The parentheses make the redirections cover the whole command line, and keep an exit inside
    // it from skipping the echo that records the status.
    const std::string line = "cd " + shell_quote(dir.string()) +
                             " && VELMORAT=" + shell_quote(VELMORAT_EXE) + " && ( " + command +
                             " ) </dev/null >" + shell_quote(out.string()) + " 2>" +
                             shell_quote(err.string()) + "; echo $? >" + shell_quote(rc.string());
    // This is the status of the final echo, so it is 0 even when the command fails; the command's
    // own status is read from the file.
    EXPECT_EQ(std::system(line.c_str()), 0);
    RunResult r;
    r.out = read_file_bytes(out);
    r.err = read_file_bytes(err);
    r.status = std::atoi(read_file_bytes(rc).c_str());
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    std::filesystem::remove(rc);
    return r;
}

RunResult run_velmorat(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    return run_velmorat_exe(VELMORAT_EXE, args, dir);
}

RunResult run_velmorat_exe(const std::string& exe, const std::vector<std::string>& args,
                           const std::filesystem::path& dir) {
    std::string command = "cd " + shell_quote(dir.string()) + " && " + shell_quote(exe);
    for (const auto& a : args) command += " " + shell_quote(a);
    const auto out = dir / ".stdout", err = dir / ".stderr", rc = dir / ".status";
    command += " </dev/null >" + shell_quote(out.string()) + " 2>" + shell_quote(err.string()) +
               "; echo $? >" + shell_quote(rc.string());
    EXPECT_EQ(std::system(command.c_str()), 0);
    RunResult r;
    r.out = read_file_bytes(out);
    r.err = read_file_bytes(err);
    r.status = std::atoi(read_file_bytes(rc).c_str());
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    std::filesystem::remove(rc);
    return r;
}

RunResult run_on_bytes(const std::string& options, const std::string& input) {
    TempDir dir;
    dir.write("input.bin", input);
    // The options travel as one quoted word, spaces included.
    return run_velmorat({options, "input.bin"}, dir.path());
}

std::string utf16le(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

std::string output_block(const std::u16string& name, const std::u16string& text) {
    return utf16le(u"\r\n\r\n" + name + u"\r\n" + text);
}

std::vector<std::pair<std::u16string, std::u16string>> split_blocks(const std::string& out) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(out[i]) |
                                       (static_cast<unsigned char>(out[i + 1]) << 8));
    std::vector<std::pair<std::u16string, std::u16string>> blocks;
    const std::u16string head = u"\r\n\r\n";
    std::size_t at = units.find(head);
    while (at != std::u16string::npos) {
        const std::size_t name_start = at + head.size();
        const std::size_t name_end = units.find(u"\r\n", name_start);
        if (name_end == std::u16string::npos) break;
        // Starting past the name's CR LF keeps it from being taken as half of the next head when
        // the text is empty.
        const std::size_t next = units.find(head, name_end + 2);
        blocks.emplace_back(
            units.substr(name_start, name_end - name_start),
            units.substr(name_end + 2, next == std::u16string::npos ? std::u16string::npos
                                                                    : next - name_end - 2));
        at = next;
    }
    return blocks;
}

std::vector<std::u16string> texts_under(const std::string& out, const std::u16string& name) {
    std::vector<std::u16string> texts;
    for (const auto& [block_name, text] : split_blocks(out))
        if (block_name == name) texts.push_back(text);
    return texts;
}

std::string hex_bytes(const char* hex) {
    std::string out;
    unsigned byte = 0;
    int n = 0;
    // %n isn't counted in the result, so 1 means a byte was read; n includes skipped spaces, and
    // the end of the string stops the loop.
    while (std::sscanf(hex, " %2x%n", &byte, &n) == 1) {
        out.push_back(static_cast<char>(byte));
        hex += n;
    }
    return out;
}

std::string narrow(const std::u16string& text) {
    return utf8_of(text.data(), text.size(), LoneSurrogate::keep);
}

}  // namespace velmorat::test
