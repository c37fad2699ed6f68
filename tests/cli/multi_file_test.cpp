// Multi-file mode through the executable: one file per encoding that finds
// text, each string on its own line, the files listed on standard output.
#include <gtest/gtest.h>

#include "cli/messages.h"
#include "engine/file_sink.h"
#include "tables/catalogue.h"
#include "test_support.h"

namespace velmorat::test {
namespace {

// Runs the executable in a temporary directory that holds its input, then compares the "v_" files
// it leaves there and the list it prints with expected bytes. run_utf8_files() does this for UTF-8
// alone and hands back a FileRun; file_with() builds the expected content and files_in() lists a
// directory. The test of file names calls output_file_name() directly, without the executable.
const std::string UTF8_FILE = "v_utf-8,Unicode (UTF-8)";
const std::u16string UTF8_NAME = u"utf-8,Unicode (UTF-8)";

// The byte order mark and the name come once, and each run brings its own "\r\n" in front, so the
// last line has no line end. For UTF-8 and the one run "abcd" that makes 2 + 42 + 12 = 56 bytes.
std::string file_with(const std::u16string& name, const std::vector<std::u16string>& runs) {
    std::string bytes = "\xFF\xFE" + utf16le(name);
    for (const auto& r : runs) bytes += utf16le(u"\r\n" + r);
    return bytes;
}

std::vector<std::string> files_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string()[0] != '.') names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

struct FileRun {
    RunResult result;
    std::string content;  // of the UTF-8 file, empty when absent
    std::vector<std::string> files;
};

// The directory is local to this function, so all that a test checks is copied into the result
// before returning.
FileRun run_utf8_files(const std::string& input) {
    TempDir dir;
    dir.write("in.bin", input);
    FileRun r;
    r.result = run_velmorat({"-qdm8", "in.bin"}, dir.path());
    if (std::filesystem::exists(dir.path() / UTF8_FILE))
        r.content = read_file_bytes(dir.path() / UTF8_FILE);
    r.files = files_in(dir.path());
    return r;
}

// Repeats the alphabet, so a piece lost, doubled or moved inside a long run shows up. letters(300)
// is eleven alphabets and fourteen letters, ending in "n".
std::u16string letters(std::size_t n) {
    std::u16string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char16_t>(u'a' + i % 26);
    return s;
}

TEST(MultiFile, EveryRunOfFourOrMoreIsWrittenWholeOnItsOwnLine) {
    struct Case {
        std::string input;
        std::vector<std::u16string> runs;
    };
    // A run ends at a newline or at the end of the input. In the fourth case "xyz" and "12" are
    // too short and leave no line, while the 600 letters between them stay in one piece.
    const std::vector<Case> cases = {
        {"\nabcd\n", {u"abcd"}},
        {"abcde", {u"abcde"}},
        {narrow(letters(300)), {letters(300)}},
        {"abcd\nefghi\nxyz\n" + narrow(letters(600)) + "\n12", {u"abcd", u"efghi", letters(600)}},
        {"xy\nabcd", {u"abcd"}},  // four characters at the end of the file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 20));
        const FileRun r = run_utf8_files(c.input);
        EXPECT_EQ(r.result.status, 0);
        EXPECT_EQ(r.result.err, "");
        // The list has "\r\n" because the options lack "u"; with it the lines end in "\n".
        EXPECT_EQ(r.result.out, UTF8_FILE + "\r\n");  // standard output: the list only
        EXPECT_EQ(r.content, file_with(UTF8_NAME, c.runs));
    }
}

TEST(MultiFile, NoFileWithoutARunOfFour) {
    for (const std::string input : {"", "\x01\x02\x03", "abc\ndef\nghi"}) {
        const FileRun r = run_utf8_files(input);
        EXPECT_EQ(r.result.out, "");
        // Not even a file holding just the name is left behind: creation waits for the first run
        // that is long enough.
        EXPECT_EQ(r.files, std::vector<std::string>{"in.bin"});
    }
}

TEST(MultiFile, ExistingFileIsReplaced) {
    TempDir dir;
    dir.write("in.bin", "abcd");
    // Much longer than the new content, so old bytes would remain at the end if the file were
    // overwritten without being emptied.
    dir.write(UTF8_FILE, std::string(5000, 'x'));
    EXPECT_EQ(run_velmorat({"-qdm8", "in.bin"}, dir.path()).status, 0);
    EXPECT_EQ(read_file_bytes(dir.path() / UTF8_FILE), file_with(UTF8_NAME, {u"abcd"}));
}

TEST(MultiFile, FileThatCannotBeCreatedIsReportedAndTheRestGoOn) {
    TempDir dir;
    dir.write("in.bin", "Hello world");
    // A directory of that name makes the open fail even for root, which permissions would not do.
    std::filesystem::create_directory(dir.path() / UTF8_FILE);
    const RunResult r = run_velmorat({"-qdmW", "in.bin"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, cannot_write_file_message(UTF8_FILE));
    EXPECT_NE(r.out.find(UTF8_FILE + "\r\n"), std::string::npos);  // still listed
    const std::string w1252 = "v_windows-1252,ANSI Latin 1; Western European (Windows)";
    EXPECT_EQ(
        read_file_bytes(dir.path() / w1252),
        file_with(u"windows-1252,ANSI Latin 1; Western European (Windows)", {u"Hello world"}));
}

TEST(MultiFile, FileNamesFollowTheNames) {
    // "/" cannot stand in a file name
    EXPECT_EQ(output_file_name(WINDOWS_874),
              u"v_windows-874,ANSI_OEM Thai (same as 28605, ISO 8859-15); Thai (Windows)");
    EXPECT_EQ(output_file_name(ISO_2022_TRADITIONAL_CHINESE), u"v_ISO 2022 Traditional Chinese");
    // one short name, two files
    EXPECT_NE(output_file_name(ISO_2022_JP), output_file_name(ISO_2022_JP_SO_SI));
    // For these names only the absence of "/" is checked, since it would make the name a path into
    // a subdirectory.
    for (int record : {IBM870, WINDOWS_874, SHIFT_JIS, GB2312, KS_C_5601_1987, BIG5, IBM01047,
                       WINDOWS_1258, IBM00924, ISO_2022_JP_SO_SI})
        EXPECT_EQ(output_file_name(record).find(u'/'), std::u16string::npos) << record;
}

TEST(MultiFile, AllEncodingsOnText) {
    TempDir dir;
    // ASCII text, and CJK ideographs in UTF-16BE for the shared Chinese table
    dir.write("in.bin",
              std::string("Hello world, plain text\n") + "\x4E\x2D\x4E\x2D\x4E\x2D\x4E\x2D");
    const RunResult r = run_velmorat({"-qdm0", "in.bin"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // every listed file exists, and every file made is listed once
    std::vector<std::string> listed;
    for (std::size_t at = 0; at < r.out.size();) {
        const std::size_t end = r.out.find("\r\n", at);
        // Stops the test here, because npos + 2 wraps round to 1 and the loop would start over
        // without end.
        ASSERT_NE(end, std::string::npos);
        listed.push_back(r.out.substr(at, end - at));
        at = end + 2;
    }
    std::vector<std::string> made = files_in(dir.path());
    // The input is no output file. Erasing it keeps the sorted order that files_in() gave.
    made.erase(std::find(made.begin(), made.end(), "in.bin"));
    std::sort(listed.begin(), listed.end());
    // The lists keep duplicates, so a file listed twice fails here as well as one listed but not
    // made.
    EXPECT_EQ(listed, made);
    // the shared Chinese table is one record: one file, its run once
    const std::string chinese = "v_ULE51,Unicode - Chinese";
    EXPECT_EQ(std::count(listed.begin(), listed.end(), chinese), 1);
    const std::string content = read_file_bytes(dir.path() / chinese);
    // The input bytes 4E 2D are U+4E2D in big-endian order, and the file stores them as 2D 4E.
    // Only this line is searched for, as pairs of ASCII bytes can also read as ideographs: "He" is
    // U+4865.
    EXPECT_NE(content.find(utf16le(u"\r\n\x4E2D\x4E2D\x4E2D\x4E2D")), std::string::npos);
    // names with "/" made files of their own in this directory
    for (const std::string name :
         {"v_windows-874,ANSI_OEM Thai (same as 28605, ISO 8859-15); Thai (Windows)",
          "v_windows-1258,ANSI_OEM Vietnamese; Vietnamese (Windows)"})
        EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
}

}  // namespace
}  // namespace velmorat::test
