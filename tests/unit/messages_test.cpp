// Every text the program writes for the user, byte for byte.
#include "cli/messages.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/selection_groups.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

// Pins the user-facing texts to literals held here, so a change of wording, spacing or line ends
// shows up as a failing test. RULE and USAGE are the shared expectations: RULE closes USAGE and
// frames the banner, and the help test cuts its expected parts out of USAGE rather than spelling
// them again. RULE must stay defined before USAGE, which copies it during initialization. The
// encoding list is instead checked row by row against the catalogue records and the selection
// groups, so those tables supply its expected values.
const std::string RULE(62, '-');

// The adjacent literals are joined into one before the + appends RULE, so the text ends with
// exactly RULE and CR LF. The help test counts on that ending, and on the "any size." line being
// present, when it cuts this string up.
const std::string USAGE =
    "\r\n"
    "Usage:\r\n"
    "   velmorat [-/]<options> <input opt.> <output opt.> <encodings> <filename>...\r\n"
    "      or\r\n"
    "   velmorat [-/][q][ou][pd][smj][01278UWIEMACHJKZ] anyfile.exe\r\n"
    "\r\n"
    "    Options:\r\n"
    "      - q - quiet (no banner)\r\n"
    "      - o - show the file offset of every string\r\n"
    "      - u - write text as UTF-8 with LF line ends (not UTF-16LE)\r\n"
    "    INPUT OPTIONS\r\n"
    "      - p - probe first 32 bytes of a file\r\n"
    "      - d - dump strings from the whole file\r\n"
    "    OUTPUT OPTIONS\r\n"
    "      - s - dump strings to standard output (use pipe to save to file)\r\n"
    "      - m - dump strings to multiple files (one encoding=one file)\r\n"
    "      - j - dump strings to standard output as JSON Lines (UTF-8)\r\n"
    "    ENCODINGS\r\n"
    "      - 0 - All supported encodings\r\n"
    "      - 1 - All Windows ANSI, UTF8, ANSI subset of Uni-LE/Uni-BE\r\n"
    "      - 2 - All Windows ANSI encodings\r\n"
    "      - 7 - UTF7\r\n"
    "      - 8 - UTF8\r\n"
    "      - U - Unicode encodings (except utf8/utf7)\r\n"
    "      - W - Windows 1250-1258, UTF8, UTF-16LE Basic Latin\r\n"
    "      - I - All IBM encodings\r\n"
    "      - E - IBM EBCDIC encodings (subset of I)\r\n"
    "      - M - MAC encodings\r\n"
    "      - A - Arabic encodings\r\n"
    "      - C - Cyrillic encodings\r\n"
    "      - H - Hebrew encodings\r\n"
    "      - J - Japanese encodings\r\n"
    "      - K - Korean encodings\r\n"
    "      - Z - Chinese encodings\r\n"
    "    INPUTS\r\n"
    "      several file names are scanned one after another, each string\r\n"
    "      labelled with its file; - is standard input\r\n"
    "      and <filename> can be of any size.\r\n"
    "\r\n"
    "Examples:\r\n"
    "   velmorat -qps0 anyfile.exe\r\n"
    "   velmorat -qds0 anyfile.exe\r\n"
    "   velmorat -qpmA anyfile.exe\r\n"
    "   velmorat -qdm7 anyfile.exe\r\n"
    "   velmorat -q -p -s -I anyfile.exe\r\n"
    "   velmorat -qdsu8 a.bin b.bin\r\n"
    "   find . -type f -print0 | xargs -0 velmorat -qdj0\r\n"
    "   cat x | velmorat -qdsu8 -\r\n" +
    RULE + "\r\n";

TEST(Messages, UsageTextByteForByte) { EXPECT_EQ(usage_text(), USAGE); }

TEST(Messages, MessagesByteForByte) {
    EXPECT_EQ(missing_options_message(), "\r\nPlease provide options and a file name!\r\n");
    // The file name goes in as it is, blank included and without quotes. This message opens with
    // two line ends, while cannot_open_input_message below has the same wording with none, so the
    // two can't stand in for each other.
    EXPECT_EQ(cannot_open_message("x y.bin"), "\r\n\r\nCan't open file!\r\nx y.bin\r\n");
    EXPECT_EQ(cannot_read_message("f"), "Can't read file!\r\nf\r\n");
    EXPECT_EQ(cannot_write_file_message("v_x"), "Can't write file!\r\nv_x\r\n");
    EXPECT_EQ(cannot_write_stdout_message(), "Can't write to standard output!\r\n");
    EXPECT_EQ(damaged_tables_message(), "The tables built into this program are damaged!\r\n");
    EXPECT_EQ(cannot_open_input_message("x y.bin"), "Can't open file!\r\nx y.bin\r\n");
    EXPECT_EQ(cannot_read_directory_message("d", "Permission denied"),
              "Can't read directory!\r\nd: Permission denied\r\n");
}

// Only the two ends of the banner are fixed; what stands between the version and the closing rule
// is left free, except that it may not contain "http".
TEST(Messages, BannerForm) {
    const std::string b = banner_text();
    const std::string head = "\r\n" + RULE + "\r\n  velmorat v0.1";
    ASSERT_EQ(b.substr(0, head.size()), head);
    const std::string tail = "\r\n  \r\n" + RULE + "\r\n";
    // Must stop the test here: with a shorter banner the unsigned subtraction below would wrap
    // round and substr would throw.
    ASSERT_GE(b.size(), tail.size());
    EXPECT_EQ(b.substr(b.size() - tail.size()), tail);
    EXPECT_EQ(b.find("http"), std::string::npos);
}

TEST(Messages, HelpIsTheUsageTextWithTheLongOptions) {
    const std::string help = help_text();
    const std::string options_end = "and <filename> can be of any size.\r\n";
    // Just past the CR LF of the last line before the examples, which is where the long options
    // are inserted.
    const std::size_t cut = USAGE.find(options_end) + options_end.size();
    // The examples without the closing rule; the 2 is the rule's own CR LF.
    const std::string examples = USAGE.substr(cut, USAGE.size() - cut - RULE.size() - 2);
    ASSERT_EQ(help.substr(0, cut), USAGE.substr(0, cut));
    const std::size_t long_end = help.find(examples);
    // Ends the test if the examples are absent, since long_end - cut would then be no real length.
    ASSERT_NE(long_end, std::string::npos);
    const std::string long_options = help.substr(cut, long_end - cut);
    // Each needle begins with a line end and finishes with a blank, so an option counts only at
    // the start of a line and under its full name. The line end before cut is not part of
    // long_options, so the first option needs another one before it.
    for (const char* option :
         {"\r\n      --help ", "\r\n      --version ", "\r\n      --list-encodings ",
          "\r\n      --min-length=N ", "\r\n      --encodings=LIST ", "\r\n      --text ",
          "\r\n      --best ", "\r\n      --recursive "})
        EXPECT_NE(long_options.find(option), std::string::npos) << option;
    EXPECT_NE(long_options.find("N from 1 to 256 (default 4)"), std::string::npos);
    EXPECT_EQ(help.substr(help.size() - RULE.size() - 2), RULE + "\r\n");
    EXPECT_EQ(help.find("\n\n"), std::string::npos);  // every line end is CR LF
}

TEST(Messages, VersionAndOptionErrorsByteForByte) {
    EXPECT_EQ(version_text(), "velmorat 0.1\r\n");
    using P = OptionProblem;
    struct Case {
        OptionError error;
        std::string message;
    };
    // Each error gives the problem, the option, its value and the closest names. An unknown
    // encoding takes two forms: "utf8" is answered with close names, while the number 300 is
    // answered with the range of slots.
    for (const Case& c : std::vector<Case>{
             {{P::unknown_option, "--frob", "3", {}}, "Unknown option: --frob"},
             {{P::missing_value, "--encodings", "", {}},
              "Option --encodings needs a value after '='"},
             {{P::unexpected_value, "--help", "x", {}}, "Option --help takes no value"},
             {{P::bad_min_length, "--min-length", "0", {}},
              "Bad value for --min-length: 0 (a whole number from 1 to 256)"},
             {{P::unknown_encoding, "--encodings", "utf8", {"utf-8", "utf-7"}},
              "Unknown encoding: utf8 (closest: utf-8, utf-7)\r\n"
              "velmorat --list-encodings lists them all"},
             {{P::unknown_encoding, "--encodings", "300", {}},
              "Unknown encoding: 300 (slots are numbered 0 to 236)\r\n"
              "velmorat --list-encodings lists them all"},
             {{P::empty_encoding_name, "--encodings", "a,,b", {}},
              "Empty encoding name in --encodings=a,,b"},
         }) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(option_error_message(c.error), "\r\n" + c.message + "\r\n");
    }
    // A default error means no problem and yields nothing at all, not even the surrounding line
    // ends.
    EXPECT_EQ(option_error_message(OptionError{}), "");
}

TEST(Messages, EncodingListHasEverySlotWithItsNamesAndGroups) {
    std::istringstream list(encoding_list_text());
    std::string line;
    int slot = 0;
    for (; std::getline(list, line); ++slot) {
        SCOPED_TRACE(line);
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
        // getline yields no field after a final tab, so a row with no group letters, such as
        // ULE51's own, would give three fields instead of four.
        if (line.ends_with('\t')) fields.emplace_back();
        ASSERT_EQ(fields.size(), 4u);
        EXPECT_EQ(fields[0], std::to_string(slot));
        // Rebuilds the record's name from its two columns: "IBM037" and "IBM EBCDIC US-Canada"
        // join with a comma, and a record with an empty second column is its first column alone.
        const std::string name = fields[2].empty() ? fields[1] : fields[1] + "," + fields[2];
        EXPECT_EQ(std::u16string(name.begin(), name.end()), record_name(slot_record(slot)));
        std::string letters;
        // The letters are tried in the order the list must print them, so slot 0 gives "EI". 0 is
        // left out because it selects every slot and would tell no rows apart.
        for (char letter : std::string("1278ACEHIJKMUWZ")) {
            const auto slots = group_slots(letter);
            if (std::find(slots.begin(), slots.end(), slot) != slots.end()) letters += letter;
        }
        EXPECT_EQ(fields[3], letters);
    }
    // The loop leaves slot at the number of rows read, so a list that stops early fails here.
    EXPECT_EQ(slot, SLOT_COUNT);
    const std::string text = encoding_list_text();
    EXPECT_TRUE(text.starts_with("0\tIBM037\tIBM EBCDIC US-Canada\tEI\n"));
    // Rows with an empty column, and one record listed under two slots: ULE51 belongs to no group
    // through its own slot, but to U and Z through the shared one. The leading line feed ties each
    // match to the start of a row.
    for (const std::string& row :
         {"\n" + std::to_string(ISO_2022_TRADITIONAL_CHINESE) +
              "\tISO 2022 Traditional Chinese\t\tZ\n",
          "\n" + std::to_string(ULE51) + "\tULE51\tUnicode - Chinese\t\n",
          "\n" + std::to_string(SHARED_SLOT) + "\tULE51\tUnicode - Chinese\tUZ\n"})
        EXPECT_NE(text.find(row), std::string::npos) << row;
    // Unlike the messages above, the list ends its lines with LF alone.
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace velmorat
