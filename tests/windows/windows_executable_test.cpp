// velmorat.exe run as a Windows user runs it: an exact command line (the
// program splits it itself), real files, the bytes of standard output and
// standard error, the exit status. Runs on Windows or under Wine; exits 1 when
// a check fails. The executable is the velmorat.exe beside this program, or
// the one named as the first argument.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "engine/file_sink.h"
#include "platform/platform.h"
#include "platform/windows/wide_text.h"

namespace {

// Starts the executable once for each command line and compares its exit status, its two output
// streams and the files it makes with expected bytes. CaseDir supplies a fresh directory, run()
// and run_line() start the child with its standard handles on files there, and expect() passes
// differences on to check(), which counts them here and lets the remaining checks go on. wmain has
// to set the program path before the first case that starts it. Many expected texts come from the
// program's own message functions, so those cases test when and where a message appears rather
// than its wording.
int failures = 0;

// Makes bytes readable in a failure report. The backslash is escaped as well, so that one in the
// data cannot be taken for the start of an escape; after 400 bytes "..." marks the cut.
std::string printable(const std::string& bytes) {
    std::string out;
    // The unsigned type matters for the format below: a negative char would be widened and print
    // as eight digits, more than the buffer holds.
    for (unsigned char c : bytes.substr(0, 400)) {
        char hex[8];
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return bytes.size() > 400 ? out + "..." : out;
}

std::string utf8(const std::wstring& text) {
    return velmorat::platform::narrow_of_wide(text.data(), text.size());
}

void check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAILED: %s\n", what.c_str());
}

// Reports from the first differing byte on. If one string is the beginning of the other, that
// position is the length of the shorter one, so both substr calls stay in range.
void check_bytes(const std::string& got, const std::string& expected, const std::string& what) {
    if (got == expected) return;
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    check(false, what + " (first difference at byte " + std::to_string(at) + ")\n  expected " +
                     std::to_string(expected.size()) + " bytes: " + printable(expected.substr(at)) +
                     "\n  got      " + std::to_string(got.size()) +
                     " bytes: " + printable(got.substr(at)));
}

// Low byte first, whatever the byte order of the machine: "H" becomes 48 00. Surrogates pass
// through as two separate units.
std::string utf16le(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// The expected form of one string on standard output in the default UTF-16 format: an empty line,
// the encoding's name and the text, with no line end after it.
std::string output_block(const std::u16string& name, const std::u16string& text) {
    return utf16le(u"\r\n\r\n" + name + u"\r\n" + text);
}

// The expected content of one file in multi-file mode: a byte order mark, the encoding's name,
// then each run on a new line. The line end comes before a run, so the file does not end with one.
std::string file_with(const std::u16string& name, const std::vector<std::u16string>& runs) {
    std::string bytes = "\xFF\xFE" + utf16le(name);
    for (const auto& r : runs) bytes += utf16le(u"\r\n" + r);
    return bytes;
}

// The form in which the program shows names in messages and lists. The result depends on the ANSI
// code page of the machine, so expected values are computed with it instead of being written out.
std::string ansi(const std::wstring& text) {
    const std::u16string units(text.begin(), text.end());
    return velmorat::platform::console_text(units);
}

// ---- files and directories ---------------------------------------------------

void write_bytes(const std::wstring& path, const std::string& bytes) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD n = 0;
    // The order of the operands keeps WriteFile from being called without a valid handle, and a
    // short write counts as a failure too.
    const bool ok = h != INVALID_HANDLE_VALUE &&
                    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) &&
                    n == bytes.size();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    check(ok, "set-up: write " + utf8(path));
}

// A file that cannot be opened gives the text "<absent>", so a missing output shows up as a
// difference in bytes and is not confused with an empty file.
std::string read_bytes(const std::wstring& path) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<absent>";
    std::string bytes;
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
    CloseHandle(h);
    return bytes;
}

// Returns the names in whatever order the system lists them. Leaving out "." and ".." is essential
// for remove_tree, which would otherwise descend into the same directory again or climb to its
// parent.
std::vector<std::wstring> names_in(const std::wstring& dir) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

void remove_tree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // The contents go first because RemoveDirectoryW removes only an empty directory. names_in
        // has closed its search handle by the time the first entry is deleted.
        for (const std::wstring& name : names_in(path)) remove_tree(path + L"\\" + name);
        RemoveDirectoryW(path.c_str());
    } else {
        DeleteFileW(path.c_str());
    }
}

// A fresh directory for one case, removed afterwards.
class CaseDir {
  public:
    CaseDir() {
        // Shared by all instances, so several directories can exist in one process; the process
        // number in the name separates test programs that run at the same time.
        static int serial = 0;
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        for (;;) {
            path_ = std::wstring(temp) + L"velmorat-win-test-" +
                    std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
            // A name left over from an earlier run makes the call fail, and the loop goes on to
            // the next number.
            if (CreateDirectoryW(path_.c_str(), nullptr)) break;
        }
        CreateDirectoryW(work().c_str(), nullptr);
    }
    ~CaseDir() { remove_tree(path_); }
    // A copy would remove the same tree a second time, or while the other object still uses it.
    CaseDir(const CaseDir&) = delete;
    CaseDir& operator=(const CaseDir&) = delete;

    // The program's current directory; its outputs are kept beside it.
    std::wstring work() const { return path_ + L"\\work"; }
    std::wstring at(const std::wstring& name) const { return work() + L"\\" + name; }
    void write(const std::wstring& name, const std::string& bytes) const {
        write_bytes(at(name), bytes);
    }
    std::string read(const std::wstring& name) const { return read_bytes(at(name)); }
    // The captured stdout and stderr files lie here and not in work(), where they would be counted
    // by names_in and could be matched by the wildcards under test.
    const std::wstring& root() const { return path_; }

  private:
    std::wstring path_;
};

// ---- running the program -----------------------------------------------------

std::wstring program;

// The initial status is none that a case expects, so a program that never started cannot pass for
// one that ended with 0, 1 or 2.
struct Result {
    std::string out, err;
    DWORD status = 0xFFFFFFFF;
};

HANDLE inheritable_file(const std::wstring& path, DWORD access, DWORD disposition) {
    // The TRUE marks the handle as inheritable; without it the child could not use the handle even
    // though CreateProcessW is told to pass handles on.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs `exe` with the command line `"exe" arguments` (or `line` whole, when
// given) in the case's work directory.
Result run_line(const CaseDir& dir, const std::wstring& line, const std::wstring& exe = program) {
    const std::wstring out_path = dir.root() + L"\\stdout", err_path = dir.root() + L"\\stderr";
    // NUL gives end of file at once, so the child can never wait for input from the console.
    const HANDLE in = inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = inheritable_file(out_path, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = inheritable_file(err_path, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag the three handles set below would be ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line it is given, so it gets a copy of its own.
    std::wstring writable = line;
    Result r;
    // The executable is named separately, so Windows does not have to find it by splitting the
    // line. The line reaches the program exactly as written, which is what the quoting cases
    // depend on.
    if (CreateProcessW(exe.c_str(), writable.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       dir.work().c_str(), &startup, &process)) {
        // The exit status is final, and the output files are complete, only after the process has
        // ended.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &r.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        check(false, "set-up: start " + utf8(exe));
    }
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    r.out = read_bytes(out_path);
    r.err = read_bytes(err_path);
    return r;
}

// Puts the program in quotes and adds one blank before the arguments, which are not quoted or
// changed in any way. Empty arguments leave a line that ends with that blank.
Result run(const CaseDir& dir, const std::wstring& arguments) {
    return run_line(dir, L"\"" + program + L"\" " + arguments);
}

// The three checks are independent, so a wrong exit status is reported together with the message
// that explains it.
void expect(const Result& r, DWORD status, const std::string& out, const std::string& err,
            const std::wstring& what) {
    check(r.status == status, utf8(what) + ": exit status " + std::to_string(r.status) +
                                  ", expected " + std::to_string(status));
    check_bytes(r.out, out, utf8(what) + ": standard output");
    check_bytes(r.err, err, utf8(what) + ": standard error");
}

// Runs the program with standard output on a pipe whose reader takes `keep`
// bytes and then closes it.
Result run_into_closed_pipe(const CaseDir& dir, const std::wstring& arguments, DWORD keep) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reader = nullptr, writer = nullptr;
    check(CreatePipe(&reader, &writer, &inherit, 0), "set-up: pipe");
    // The child must not inherit the reading end. Holding it, the child would keep its own pipe
    // open, and its writes would block instead of failing once the reader here is closed.
    SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    const std::wstring err_path = dir.root() + L"\\stderr";
    const HANDLE in = inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE err = inheritable_file(err_path, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = writer;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    std::wstring line = L"\"" + program + L"\" " + arguments;
    Result r;
    const bool started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, dir.work().c_str(), &startup, &process);
    check(started, "set-up: start the program on a pipe");
    // This process gives up its copy of the writing end, so that ReadFile reports the end when the
    // child exits early instead of waiting for ever.
    CloseHandle(writer);
    std::string head(keep, '\0');
    DWORD got = 0, n = 0;
    // One read may return fewer bytes than asked for, so the loop goes on until the wanted number
    // is there or the pipe ends.
    while (got < keep && ReadFile(reader, head.data() + got, keep - got, &n, nullptr) && n > 0)
        got += n;
    r.out = head.substr(0, got);
    // Has to come before the wait below: a child blocked on a full pipe would never exit, while
    // closing the reader makes its write fail.
    CloseHandle(reader);
    if (started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &r.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(in);
    CloseHandle(err);
    r.err = read_bytes(err_path);
    return r;
}

// ---- the cases -----------------------------------------------------------------

const std::u16string UTF8 = u"utf-8,Unicode (UTF-8)";
// The lengths are given explicitly because a literal would end at its first zero byte. The text
// stands at bytes 3 to 7 of 11.
const std::string HELLO = std::string(3, '\0') + "Hello" + std::string(3, '\0');

// Kept in the order in which multi-file mode creates the files. Other cases use the positions:
// index 2 is windows-1252 and the first block case walks the list backwards.
const char16_t* const WINDOWS_PAGES[] = {
    u"windows-1250,ANSI Central European; Central European (Windows)",
    u"windows-1251,ANSI Cyrillic; Cyrillic (Windows)",
    u"windows-1252,ANSI Latin 1; Western European (Windows)",
    u"windows-1253,ANSI Greek; Greek (Windows)",
    u"windows-1254,ANSI Turkish; Turkish (Windows)",
    u"windows-1255,ANSI Hebrew; Hebrew (Windows)",
    u"windows-1256,ANSI Arabic; Arabic (Windows)",
    u"windows-1257,ANSI Baltic; Baltic (Windows)",
    u"windows-1258,ANSI/OEM Vietnamese; Vietnamese (Windows)",
};

void hello_blocks_with_either_prefix() {
    // the run ends with the file: the end-of-scan flush writes the records
    // last first, and they all began on the same byte
    std::string expected = output_block(UTF8, u"Hello");
    for (int i = 8; i >= 0; --i) expected += output_block(WINDOWS_PAGES[i], u"Hello");
    // Four spellings of the same options: either prefix, letters together or apart, separated by
    // blanks or tabs.
    for (const wchar_t* options : {L"-qdsW", L"/qdsW", L"-q /d -s /W", L"/q\t/d\t-sW"}) {
        CaseDir dir;
        dir.write(L"hello.bin", HELLO);
        expect(run(dir, std::wstring(options) + L" hello.bin"), 0, expected, "",
               std::wstring(L"Hello blocks, ") + options);
    }
    CaseDir dir;
    dir.write(L"hello.bin", HELLO);
    // Without "q" the banner is added, on standard error only; standard output stays the same.
    expect(run(dir, L"-dsW hello.bin"), 0, expected, velmorat::banner_text(), L"banner");
}

void quoted_file_names() {
    const std::string block = output_block(UTF8, u"Hello");
    struct Case {
        const wchar_t* file;      // created in the work directory
        const wchar_t* argument;  // as written on the command line
    };
    // Quotes only switch blanks on and off as separators and are then dropped, in the middle of a
    // word too. A backslash before a quote does not escape it, unlike in the usual C runtime
    // rules: the fourth and fifth arguments both have to come out as a dir\in it.bin.
    for (const Case& c : {Case{L"with blank.bin", L"\"with blank.bin\""},
                          Case{L"two  blanks .bin", L"\"two  blanks .bin\""},
                          Case{L"a dir\\in it.bin", L"\"a dir\\in it.bin\""},
                          Case{L"a dir\\in it.bin", L"\"a dir\"\\\"in it.bin\""},
                          Case{L"a dir\\in it.bin", L"\"a dir\\\"in\" it\".bin"},
                          Case{L"plain.bin", L"\"plain.bin\""}}) {
        CaseDir dir;
        // Made for every case, though only some use it, because writing a file does not create its
        // directory.
        CreateDirectoryW(dir.at(L"a dir").c_str(), nullptr);
        dir.write(c.file, "Hello");
        expect(run(dir, std::wstring(L"-qds8 ") + c.argument), 0, block, "",
               std::wstring(L"quoted name ") + c.argument);
    }
    // a program name in quotes that holds blanks is one word
    CaseDir dir;
    CreateDirectoryW(dir.at(L"my tools").c_str(), nullptr);
    const std::wstring copy = dir.at(L"my tools\\velmorat.exe");
    check(CopyFileW(program.c_str(), copy.c_str(), FALSE), "set-up: copy the program");
    dir.write(L"in.bin", "Hello");
    // If the blank inside the quotes split the program name, the rest of the path would be read as
    // the first argument and the options would not be found.
    expect(run_line(dir, L"\"" + copy + L"\" -qds8 in.bin", copy), 0, block, "",
           L"program name with blanks");
}

// Beyond the ANSI code page: e acute is in it (Windows-1252), Greek omega and a
// CJK ideograph are not, U+1F600 needs a surrogate pair.
const std::wstring NON_ASCII = L"caf\u00E9 \u03A9\u4E2D\U0001F600.bin";

void non_ascii_file_names() {
    CaseDir dir;
    dir.write(NON_ASCII, "Hello");
    // The file opens only if all units of the name survive the way through the program, including
    // those that the ANSI code page cannot express.
    expect(run(dir, L"-qds8 \"" + NON_ASCII + L"\""), 0, output_block(UTF8, u"Hello"), "",
           L"non-ASCII file name");
    // the message shows the name in the ANSI code page, as every message is
    const std::string shown = ansi(L"x" + NON_ASCII);
    expect(run(dir, L"-qds8 \"x" + NON_ASCII + L"\""), 1, "",
           velmorat::usage_text() + velmorat::cannot_open_message(shown),
           L"missing non-ASCII file name");
    // These literal bytes hold for code page 1252 alone, where e acute is E9. The middle of the
    // name is left out of the check, since its characters have no form there.
    if (GetACP() == 1252)
        check(shown.substr(0, 6) == "xcaf\xE9 " && shown.substr(shown.size() - 4) == ".bin",
              "ANSI form of the name: " + printable(shown));
}

void probe_and_dump() {
    const std::string head = std::string(28, '\0') + "abcd";  // ends at byte 32
    struct Case {
        const wchar_t* options;
        std::string input;
        std::string out;
    };
    // With "p" only the first 32 bytes count. After 28 zero bytes "abcd" just fits and "efgh" is
    // cut off; after 29 only "abc" is left, which is below the minimum of four characters, so
    // nothing is printed. A file shorter than 32 bytes and an empty one are no errors.
    for (const Case& c :
         {Case{L"-qps8", head + "efgh", output_block(UTF8, u"abcd")},
          Case{L"-qps8", std::string(29, '\0') + "abcdefgh", ""},
          Case{L"-qds8", head + "efgh", output_block(UTF8, u"abcdefgh")},
          Case{L"-qps8", "short", output_block(UTF8, u"short")}, Case{L"-qds0", "", ""}}) {
        CaseDir dir;
        dir.write(L"in.bin", c.input);
        expect(run(dir, std::wstring(c.options) + L" in.bin"), 0, c.out, "",
               std::wstring(c.options) + L" on " + std::to_wstring(c.input.size()) + L" bytes");
    }
    // a string across the first read boundary comes out whole
    std::string big(131072 * 2, '\n');
    // Four letters fall on each side of byte 131072. The line feeds around them form no string, so
    // a split word would show as two blocks or none.
    big.replace(131072 - 4, 8, "boundary");
    CaseDir dir;
    dir.write(L"big.bin", big);
    expect(run(dir, L"-qds8 big.bin"), 0, output_block(UTF8, u"boundary"), "",
           L"string across a read boundary");
}

std::wstring wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// "v_" and the name; these names hold no forbidden character but "/".
std::wstring file_of(const char16_t* name) {
    // The expected name is built here independently of the program: "ANSI/OEM" in an encoding's
    // name becomes "ANSI_OEM" in the file's.
    std::wstring file = L"v_" + wide(name);
    for (wchar_t& c : file)
        if (c == L'/') c = L'_';
    return file;
}

void multi_file_mode() {
    const std::u16string text = u"Hello world";
    {
        CaseDir dir;
        dir.write(L"in.bin", "Hello world");
        // a longer file of the same name is replaced, not overwritten in part
        dir.write(L"v_" + wide(UTF8), std::string(5000, 'x'));
        // created in slot order, as their runs all reach four characters on
        // one byte; the "/" of windows-1258's name cannot stand in a file name
        std::string list;
        for (const char16_t* page : WINDOWS_PAGES) list += ansi(file_of(page)) + "\r\n";
        list += "v_" + ansi(wide(UTF8)) + "\r\n";
        // Compares with a literal, so that a mistake in file_of itself does not go unnoticed in
        // the expected list.
        check(list.find("v_windows-1258,ANSI_OEM Vietnamese; Vietnamese (Windows)\r\n") !=
                  std::string::npos,
              "console list: windows-1258");
        expect(run(dir, L"-qdmW in.bin"), 0, list, "", L"multi-file mode");
        for (const char16_t* page : WINDOWS_PAGES)
            check_bytes(dir.read(file_of(page)), file_with(page, {text}),
                        "file " + utf8(file_of(page)));
        check_bytes(dir.read(L"v_" + wide(UTF8)), file_with(UTF8, {text}), "the UTF-8 file");
        // Nine Windows pages, UTF-8 and the input make eleven. The old file of 5000 bytes was
        // replaced under its own name and adds none.
        check(names_in(dir.work()).size() == 11, "eleven files after the run");
    }
    {
        // each run of four or more on its own line; ULE01 finds nothing here
        CaseDir dir;
        // "xyz" has three characters, one too few, so it must be missing from the file while the
        // runs around it are kept.
        dir.write(L"in.bin", "abcd\nefghi\nxyz\nlast");
        expect(run(dir, L"-qdm8 in.bin"), 0, "v_" + ansi(wide(UTF8)) + "\r\n", "",
               L"multi-file runs");
        check_bytes(dir.read(L"v_" + wide(UTF8)), file_with(UTF8, {u"abcd", u"efghi", u"last"}),
                    "multi-file runs: content");
    }
    {
        // a name taken by a directory: reported, listed, the others still made
        CaseDir dir;
        dir.write(L"in.bin", "Hello world");
        const std::string utf8_file = "v_" + ansi(wide(UTF8));
        // A directory of that name makes the creation of the file fail without any change of
        // access rights.
        CreateDirectoryW(dir.at(L"v_" + wide(UTF8)).c_str(), nullptr);
        const Result r = run(dir, L"-qdm8W in.bin");
        check(r.status == 1, "uncreatable file: exit status " + std::to_string(r.status));
        // The message must appear exactly once and alone, although the run goes on with the other
        // encodings.
        check_bytes(r.err, velmorat::cannot_write_file_message(utf8_file),
                    "uncreatable file: message");
        check(r.out.find(utf8_file + "\r\n") != std::string::npos,
              "uncreatable file: still listed");
        check_bytes(dir.read(L"v_" + wide(WINDOWS_PAGES[2])), file_with(WINDOWS_PAGES[2], {text}),
                    "uncreatable file: windows-1252 file");
    }
}

void missing_file_and_options() {
    CaseDir dir;
    dir.write(L"f", "Hello");
    CreateDirectoryW(dir.at(L"a dir").c_str(), nullptr);
    // shown is the word that the message names. In "-qps1x" the known letters are taken out and
    // "-x" is left, which then counts as the file name; a "/" prefix comes back as "-", so "/qps/"
    // leaves "-/".
    struct CannotOpen {
        const wchar_t* arguments;
        const wchar_t* shown;
    };
    // the parser rewrites only the option letters and their prefixes, so a
    // letter outside ASCII after the options stays whole
    for (const CannotOpen& c :
         {CannotOpen{L"-qds8 missing.bin", L"missing.bin"},
          CannotOpen{L"-qds8 \"a dir\"", L"a dir"}, CannotOpen{L"-qds8 nowhere\\f", L"nowhere\\f"},
          CannotOpen{L"-qps1x", L"-x"}, CannotOpen{L"/qps/", L"-/"},
          CannotOpen{L"-qds\u00E9\u4E2D", L"-\u00E9\u4E2D"}})
        expect(run(dir, c.arguments), 1, "",
               velmorat::usage_text() + velmorat::cannot_open_message(ansi(c.shown)), c.arguments);
    const std::string usage = velmorat::usage_text() + velmorat::missing_options_message();
    // Each line lacks something the program needs: an option letter, a file name, or a closing
    // quote. An empty pair of quotes counts as no name, and a quote left open spoils the word
    // wherever it begins.
    for (const wchar_t* arguments :
         {L"-qd8 f", L"/qs8 f", L"-qds8", L"-qds8 \"\"", L"-qds8 a\"b", L"-qds8 \"f"})
        expect(run(dir, arguments), 2, "", usage, std::wstring(L"missing: ") + arguments);
    // options after the file name are not read, so not even "q"
    for (const wchar_t* arguments : {L"f -qds8", L""})
        expect(run(dir, arguments), 2, "", velmorat::banner_text() + usage,
               std::wstring(L"no options: ") + arguments);
}

// Long options begin with "--" here too, among letters that '/' may begin,
// and lose their quotes as the file name does.
void long_options() {
    using velmorat::OptionProblem;
    const std::string usage = velmorat::usage_text();
    // Builds what a wrong long option has to print, the usage text followed by one message; the
    // last field stays empty in all these cases.
    const auto error = [&](OptionProblem problem, const std::string& option,
                           const std::string& value = "") {
        return usage + velmorat::option_error_message({problem, option, value, {}});
    };
    const std::u16string iso2022 = u"ISO 2022 Traditional Chinese";
    struct Case {
        const wchar_t* arguments;
        DWORD status;
        std::string out, err;
    };
    for (const Case& c : {
             Case{L"--help", 0, velmorat::help_text(), ""},
             Case{L"/q /ds8 --version f", 0, velmorat::version_text(), ""},
             Case{L"--list-encodings", 0, velmorat::encoding_list_text(), ""},
             Case{L"/qds8 --min-length=6 f", 0, output_block(UTF8, u"world wide"), ""},
             Case{L"\"--min-length=6\" /qds8 f", 0, output_block(UTF8, u"world wide"), ""},
             Case{L"/qds --encodings=\"ISO 2022 Traditional Chinese\",UTF-8 f", 0,
                  // the strings still open at the end come last first
                  output_block(iso2022, u"Hello") + output_block(UTF8, u"Hello") +
                      output_block(UTF8, u"world wide") + output_block(iso2022, u"world wide"),
                  ""},
             Case{L"/qds8 --frob f", 2, "", error(OptionProblem::unknown_option, "--frob")},
             Case{L"-qds8 --min-length=0 f", 2, "",
                  error(OptionProblem::bad_min_length, "--min-length", "0")},
             // a name outside ASCII comes back in the ANSI code page
             Case{L"/qds8 --caf\u00E9 f", 2, "",
                  error(OptionProblem::unknown_option, ansi(L"--caf\u00E9"))},
             // "/" begins letters only: "/--help" is no long option
             // and after the options, a word is one more input
             Case{
                 L"/qds8 /--help f", 1,
                 output_block(u"f: " + UTF8, u"Hello") + output_block(u"f: " + UTF8, u"world wide"),
                 velmorat::cannot_open_input_message("/--help")},
         }) {
        CaseDir dir;
        // The lengths are 5, 2 and 10. "ab" is below the default minimum, and --min-length=6
        // leaves only "world wide".
        dir.write(L"f", "Hello\nab\nworld wide\n");
        expect(run(dir, c.arguments), c.status, c.out, c.err,
               std::wstring(L"long options: ") + c.arguments);
    }
}

// The shell leaves wildcards to the program: it expands them, sorted, and a
// word that matches nothing is a file that cannot be opened.
void wildcards() {
    // The "u" option gives UTF-8 with plain line feeds. The label holds the input's name and is
    // empty when there is only one input.
    const auto block = [](const std::string& label, const std::string& text) {
        return "\n\n" + label + "utf-8,Unicode (UTF-8)\n" + text;
    };
    CaseDir dir;
    CreateDirectoryW(dir.at(L"sub").c_str(), nullptr);
    // Written before a1.bin, so that the expected order is not simply the order of creation.
    dir.write(L"b1.bin", "second b");
    dir.write(L"a1.bin", "first a");
    dir.write(L"c.txt", "not matched");
    dir.write(L"sub\\x.bin", "in sub");
    const std::string a_and_b = block("a1.bin: ", "first a") + block("b1.bin: ", "second b");
    struct Case {
        const wchar_t* arguments;
        DWORD status;
        std::string out, err;
    };
    for (const Case& c : {
             Case{L"-qdsu8 *.bin", 0, a_and_b, ""},
             Case{L"-qdsu8 ?1.bin", 0, a_and_b, ""},
             Case{L"-qdsu8 sub\\*.bin c.txt", 0,
                  block("sub\\x.bin: ", "in sub") + block("c.txt: ", "not matched"), ""},
             // one match is one input, as if it had been named
             Case{L"-qdsu8 sub\\*", 0, block("", "in sub"), ""},
             Case{L"-qdsu8 *.none", 1, "",
                  velmorat::usage_text() + velmorat::cannot_open_message("*.none")},
             Case{L"-qdsu8 *.none a1.bin", 1, block("a1.bin: ", "first a"),
                  velmorat::cannot_open_input_message("*.none")},
         }) {
        expect(run(dir, c.arguments), c.status, c.out, c.err,
               std::wstring(L"wildcards: ") + c.arguments);
    }
}

// Past MAX_PATH, by a name relative to the current directory and by one in
// the \\?\ form, and through a walk of the tree.
void long_paths() {
    CaseDir dir;
    std::wstring relative = L"deep";
    CreateDirectoryW(dir.at(relative).c_str(), nullptr);
    for (int i = 0; i < 6; ++i) {
        // Adds a backslash and 50 equal letters in each round. With "deep" and "\f.bin" the
        // relative path alone comes to 4 + 6 * 51 + 6 = 316 characters, past the 260 of MAX_PATH.
        relative += L"\\" + std::wstring(50, static_cast<wchar_t>(L'a' + i));
        check(CreateDirectoryW((L"\\\\?\\" + dir.at(relative)).c_str(), nullptr),
              "set-up: long directory");
    }
    relative += L"\\f.bin";
    check(dir.at(relative).size() > MAX_PATH, "set-up: the path is longer than MAX_PATH");
    write_bytes(L"\\\\?\\" + dir.at(relative), "Hello long");
    const std::string alone = "\n\nutf-8,Unicode (UTF-8)\nHello long";
    expect(run(dir, L"-qdsu8 " + relative), 0, alone, "", L"long relative path");
    expect(run(dir, L"-qdsu8 \\\\?\\" + dir.at(relative)), 0, alone, "", L"long \\\\?\\ path");
    // A walk labels its output with the path even when it finds one file only, unlike the two runs
    // above.
    expect(run(dir, L"--recursive -qdsu8 deep"), 0,
           "\n\n" + utf8(relative) + ": utf-8,Unicode (UTF-8)\nHello long", "",
           L"long path in a walk");
}

void reader_closing_the_pipe() {
    // a reader that goes away ends the run, quietly
    CaseDir dir;
    // At least 4 MiB, far more than the pipe buffers, so the program is still writing when the
    // reader goes away.
    std::string text;
    while (text.size() < (4u << 20)) text += "some words of text\n";
    dir.write(L"in.bin", text);
    const Result r = run_into_closed_pipe(dir, L"-qds8 in.bin", 10);
    check(r.out.size() == 10, "closed pipe: ten bytes read");
    // The closed pipe shows only in the exit status; the next check demands that no message goes
    // with it.
    check(r.status == 1, "closed pipe: exit status " + std::to_string(r.status));
    check_bytes(r.err, "", "closed pipe: standard error");
}

// The narrow form of the command line keeps every sequence of 16-bit units,
// including unpaired surrogates, which no file test under Wine can create.
void narrow_form_round_trip() {
    const std::wstring samples[] = {
        L"plain",
        L"caf\u00E9",
        L"\u4E2D\uFFFF",
        L"\U0001F600",
        std::wstring(1, wchar_t(0xD800)),
        std::wstring(1, wchar_t(0xDFFF)) + L"x",
        std::wstring{wchar_t(0xDC00), wchar_t(0xD800)},
        std::wstring{wchar_t(0xD83D), L'"', wchar_t(0xDE00)},
    };
    for (const std::wstring& s : samples) {
        const std::string narrow = velmorat::platform::narrow_of_wide(s.data(), s.size());
        check(velmorat::platform::wide_of_narrow(narrow) == s,
              "round trip of " + printable(narrow));
        // Command lines are split in their narrow form, so a separator or quote that the
        // conversion invented would move the borders between words.
        for (char c : {' ', '\t', '"'})
            check(std::count(narrow.begin(), narrow.end(), c) ==
                      std::count(s.begin(), s.end(), static_cast<wchar_t>(c)),
                  "no blank, tab or quote made up in " + printable(narrow));
    }
    // halves of a pair that quotes kept apart come together again
    const std::wstring split{wchar_t(0xD83D), L'"', wchar_t(0xDE00)};
    std::string narrow = velmorat::platform::narrow_of_wide(split.data(), split.size());
    // Removing the quote, as the parser does, puts the two separately encoded halves side by side;
    // the way back has to read them as one character.
    narrow.erase(narrow.find('"'), 1);
    check(velmorat::platform::wide_of_narrow(narrow) == L"\U0001F600", "pair joined after quotes");
}

void forbidden_characters() {
    // The loop over a literal also visits its terminating zero, which the test for 0 lets pass;
    // the same holds for the allowed characters below.
    for (char16_t c : u"/\\:*?\"<>|")
        check(c == 0 || velmorat::platform::forbidden_in_file_name(c),
              std::string("forbidden: ") + static_cast<char>(c));
    for (char16_t c : u" ,;()-_.+=&'")
        check(c == 0 || !velmorat::platform::forbidden_in_file_name(c),
              std::string("allowed: ") + static_cast<char>(c));
    // The full literal pins both the "v_" prefix and the replacement of "/" by "_", while commas,
    // semicolons and parentheses stay.
    check(velmorat::output_file_name(velmorat::WINDOWS_874) ==
              u"v_windows-874,ANSI_OEM Thai (same as 28605, ISO 8859-15); Thai (Windows)",
          "file name of windows-874");
}

// A fault ends the process with its exception code and a line on standard
// error (crash_probe.exe sets up the report as velmorat.exe does, then faults).
void crash_is_no_success() {
    CaseDir dir;
    const std::wstring probe =
        program.substr(0, program.find_last_of(L"\\/") + 1) + L"velmorat_crash_probe.exe";
    const Result r = run_line(dir, L"\"" + probe + L"\"", probe);
    check(r.status == EXCEPTION_ACCESS_VIOLATION, "a crash: exit status " +
                                                      std::to_string(r.status) + ", expected " +
                                                      std::to_string(EXCEPTION_ACCESS_VIOLATION));
    const std::string head = "velmorat crashed: exception 0xC0000005 at 0x";
    check(r.err.compare(0, head.size(), head) == 0 && r.err.size() == head.size() + 18 &&
              r.err.substr(r.err.size() - 2) == "\r\n",
          "a crash: standard error " + printable(r.err));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1) {
        program = argv[1];
    } else {
        wchar_t self[32768];
        const DWORD n = GetModuleFileNameW(nullptr, self, 32768);
        program = std::wstring(self, n);
        program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"velmorat.exe";
    }
    wchar_t full[32768];
    if (GetFullPathNameW(program.c_str(), 32768, full, nullptr)) program = full;

    std::printf("velmorat.exe: %s, ANSI code page %u\n", utf8(program).c_str(), GetACP());
    narrow_form_round_trip();
    forbidden_characters();
    hello_blocks_with_either_prefix();
    quoted_file_names();
    non_ascii_file_names();
    probe_and_dump();
    multi_file_mode();
    missing_file_and_options();
    long_options();
    wildcards();
    long_paths();
    reader_closing_the_pipe();
    crash_is_no_success();

    if (failures == 0)
        std::printf("all checks passed\n");
    else
        std::printf("%d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
