// The text mode through the executable: --text and --best in every output
// mode, with offsets and UTF-8, on a file of real strings among random bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "test_support.h"

namespace velmorat::test {
namespace {

const std::string ZEROS(8, '\0');
// "Не удалось открыть файл, проверьте путь." in windows-1251
const char* const CYRILLIC_1251 =
    "cde520f3e4e0ebeef1fc20eef2eaf0fbf2fc20f4e0e9eb2c20eff0eee2e5f0fcf2e520eff3f2fc2e";
const char* const CYRILLIC = "Не удалось открыть файл, проверьте путь.";
const char* const GERMAN = "Grüße aus Köln, wir sehen uns nächste Woche.";

std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(gen() & 0xFF);
    return s;
}

// Three strings at known offsets (8, 56 and 112), then random bytes.
std::string fixture() {
    return ZEROS + hex_bytes(CYRILLIC_1251) + ZEROS + GERMAN + ZEROS +
           utf16le(u"Please insert the disk") + ZEROS + random_bytes(400, 5);
}

std::vector<nlohmann::json> json_lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(TextMode, BestFindsEachStringOnceInItsEncoding) {
    TempDir dir;
    dir.write("f", fixture());
    const RunResult r = run_velmorat({"--best", "-qdj0", "f"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    struct Expected {
        std::uint64_t offset;
        const char* encoding;
        std::string text;
    };
    const Expected expected[] = {
        {8, "windows-1251", CYRILLIC},
        {56, "utf-8", GERMAN},
        {112, "utf-16le", "Please insert the disk"},
    };
    const std::vector<nlohmann::json> lines = json_lines(r.out);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.text);
        bool found = false;
        for (const nlohmann::json& line : lines) {
            if (line["offset"] != e.offset) continue;
            found = true;
            EXPECT_EQ(line["encoding"], e.encoding);
            EXPECT_EQ(line["text"], e.text);
            EXPECT_GT(line["score"].get<double>(), 0.5);
            EXPECT_LE(line["score"].get<double>(), 1.0);
        }
        EXPECT_TRUE(found) << r.out;
    }
    // No byte in two strings, and the random bytes give next to nothing.
    std::uint64_t end = 0;
    for (const nlohmann::json& line : lines) {
        EXPECT_GE(line["offset"].get<std::uint64_t>(), end) << line;
        end = line["offset"].get<std::uint64_t>() + line["length"].get<std::uint64_t>();
    }
    EXPECT_LE(lines.size(), 5u) << r.out;
}

// Text-mode JSON: offset, length, encoding, text, score and how many other
// encodings read the string alike; their list only with --also; no full
// name. --min-score keeps the strings of that score or more.
TEST(TextMode, JsonCountsTheReadersAlikeAndListsThemWithAlso) {
    TempDir dir;
    dir.write("f", fixture());
    const std::string three = "--encodings=utf-8,windows-1252,ibm437,windows-1251";
    const RunResult plain = run_velmorat({"--best", "-qdj", three, "f"}, dir.path());
    const RunResult also = run_velmorat({"--best", "--also", "-qdj", three, "f"}, dir.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(also.status, 0) << also.err;
    const std::vector<nlohmann::json> p = json_lines(plain.out), a = json_lines(also.out);
    ASSERT_EQ(p.size(), a.size());
    ASSERT_FALSE(p.empty());
    for (std::size_t i = 0; i < p.size(); ++i) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : p[i].items()) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"alike", "encoding", "length", "offset", "score",
                                                  "text"}));
        EXPECT_EQ(a[i]["also"].size(), p[i]["alike"].get<std::size_t>());
        nlohmann::json without = a[i];
        without.erase("also");
        EXPECT_EQ(without, p[i]);
    }
    EXPECT_EQ(plain.out.find("\"name\""), std::string::npos);

    for (const double least : {0.0, 0.9, 0.999}) {
        SCOPED_TRACE(least);
        const RunResult r = run_velmorat(
            {"--text", "--min-score=" + std::to_string(least), "-qdj0", "f"}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        for (const nlohmann::json& line : json_lines(r.out))
            EXPECT_GE(line["score"].get<double>(), least) << line;
    }
    const auto count = [&](const char* least) {
        return json_lines(run_velmorat({"--text", least, "-qdj0", "f"}, dir.path()).out).size();
    };
    EXPECT_GT(count("--min-score=0.2"), count("--min-score=0.5"));
    EXPECT_GT(count("--min-score=0.5"), count("--min-score=0.99"));
}

TEST(TextMode, ItsOptionsWithoutItOrWithBadValuesAreUsageErrors) {
    TempDir dir;
    dir.write("f", fixture());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--also", "-qdj0", "f"},
          std::vector<std::string>{"--min-score=0.5", "-qds0", "f"},
          std::vector<std::string>{"--best", "--min-score=1.5", "-qdj0", "f"},
          std::vector<std::string>{"--best", "--min-score=-0.1", "-qdj0", "f"},
          std::vector<std::string>{"--best", "--min-score=x", "-qdj0", "f"},
          std::vector<std::string>{"--best", "--also=1", "-qdj0", "f"}}) {
        const RunResult r = run_velmorat(args, dir.path());
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

// The strings programs hold, among the zero bytes and numbers of a binary:
// menu items with accelerators, identifiers and format strings in UTF-16LE
// (as in resources), paths and registry keys in both, the strings of a string
// table; each reported whole.
TEST(TextMode, BestFindsTheStringsProgramsHoldWhole) {
    const std::vector<std::u16string> wide = {u"&New\tCtrl+N",
                                              u"P&rinter Setup...",
                                              u"IUnknown",
                                              u"(%p)->(count=%lu)",
                                              u"<b>Type:</b>",
                                              u"C:\\Users\\admin\\report.docx",
                                              u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"};
    const std::vector<std::string> narrow = {
        "Software\\Wine\\Fonts", "C:\\Program Files\\Foo\\foo.exe", "%s: %s: not in gzip format"};
    std::string bytes;
    std::vector<std::string> expected;
    for (const std::u16string& w : wide) {
        bytes += std::string("\x0C\0\0\0", 4) + utf16le(w) + std::string(2, '\0');
        expected.push_back(std::string(w.begin(), w.end()));
    }
    for (const std::string& n : narrow) {
        bytes += std::string("\0\x90\x90\0", 4) + n + std::string(1, '\0');
        expected.push_back(n);
    }
    // a block of a string table: each string's count of units before it
    bytes += std::string(2, '\0');
    for (const std::u16string& t : {std::u16string(u"Applications"), std::u16string(u"Libraries"),
                                    std::u16string(u"Grey Text")}) {
        bytes += utf16le(std::u16string(1, static_cast<char16_t>(t.size())) + t);
        expected.push_back(std::string(t.begin(), t.end()));
    }
    bytes += std::string(4, '\0');
    TempDir dir;
    dir.write("f", bytes);
    const RunResult r = run_velmorat({"--best", "-qdj0", "f"}, dir.path());
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> texts;
    for (const nlohmann::json& line : json_lines(r.out)) texts.push_back(line["text"]);
    for (const std::string& e : expected)
        EXPECT_NE(std::find(texts.begin(), texts.end(), e), texts.end()) << e;
}

TEST(TextMode, BlocksNameTheWinnerAndCountTheOthers) {
    TempDir dir;
    dir.write("f", ZEROS + "Hello from plain ASCII" + ZEROS + GERMAN + ZEROS);
    const std::vector<std::string> three = {"--encodings=utf-8,windows-1252,ibm437"};
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        // identical readings: one string, the others counted after the name;
        // in UTF-8 a block is lines: a blank line, the name, the text
        {{"--best", "-qdsu", three[0], "f"},
         "\nutf-8,Unicode (UTF-8) +2\nHello from plain ASCII\n"
         "\nutf-8,Unicode (UTF-8)\n" +
             std::string(GERMAN) + "\n"},
        // with offsets the count comes first
        {{"--best", "-qdsou", three[0], "f"},
         "\nutf-8,Unicode (UTF-8) +2 @0x8\nHello from plain ASCII\n"
         "\nutf-8,Unicode (UTF-8) @0x26\n" +
             std::string(GERMAN) + "\n"},
        // --text keeps every encoding's reading that reads as text, the same
        // text from the same bytes once, counted; the windows-1252 and IBM437
        // readings of the UTF-8 letters do not read as text
        {{"--text", "-qdsu", three[0], "f"},
         "\nutf-8,Unicode (UTF-8) +2\nHello from plain ASCII\n"
         "\nutf-8,Unicode (UTF-8)\n" +
             std::string(GERMAN) + "\n"},
        {{"--best", "--min-length=30", "-qdsu", three[0], "f"},
         "\nutf-8,Unicode (UTF-8)\n" + std::string(GERMAN) + "\n"},
        // in UTF-16 the blocks are those of the raw output
        {{"--best", "-qds", three[0], "f"},
         utf16le(u"\r\n\r\nutf-8,Unicode (UTF-8) +2\r\nHello from plain ASCII"
                 u"\r\n\r\nutf-8,Unicode (UTF-8)\r\nGr\u00FC\u00DFe aus K\u00F6ln, wir sehen uns "
                 u"n\u00E4chste Woche.")},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const RunResult r = run_velmorat(c.args, dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
    // Without u the text is UTF-16LE, as in the raw output.
    const RunResult wide = run_velmorat({"--best", "-qds", three[0], "f"}, dir.path());
    EXPECT_NE(wide.out.find(utf16le(u"Hello from plain ASCII")), std::string::npos);
}

TEST(TextMode, FilesPerWinningEncoding) {
    TempDir dir;
    dir.write("f", fixture());
    const RunResult r = run_velmorat({"--best", "-qdmu0", "f"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file_bytes(dir.path() / "v_windows-1251,ANSI Cyrillic; Cyrillic (Windows)"),
              std::string("windows-1251,ANSI Cyrillic; Cyrillic (Windows)\n") + CYRILLIC);
    EXPECT_EQ(read_file_bytes(dir.path() / "v_utf-8,Unicode (UTF-8)"),
              std::string("utf-8,Unicode (UTF-8)\n") + GERMAN);
    EXPECT_EQ(read_file_bytes(dir.path() / "v_utf-16le,Unicode (UTF-16LE)"),
              "utf-16le,Unicode (UTF-16LE)\nPlease insert the disk");
    // and none for encodings that won nothing
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "v_windows-1252,ANSI Latin 1; Western "
                                                      "European (Windows)"));
}

}  // namespace
}  // namespace velmorat::test
