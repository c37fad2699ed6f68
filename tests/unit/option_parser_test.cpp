// Option letters and long options, their rewriting of the command line, and
// the file name that is left as argument 1.
#include "cli/option_parser.h"

#include <gtest/gtest.h>

#include "cli/get_argument.h"
#include "cli/selection_groups.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

struct Parsed {
    Settings settings;
    std::string rest;
    int code;
    OptionError error;
    std::string line;  // as the parser left it
};

Parsed parse(std::string line, bool slash = false) {
    Parsed p;
    p.error = parse_options(line, p.settings, slash);
    p.code = get_argument(line, 1, p.rest);
    p.line = line;
    return p;
}

std::vector<int> selected_slots(const Settings& s) {
    std::vector<int> v;
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (s.selected[i]) v.push_back(i);
    return v;
}

TEST(OptionParser, ModesBannerAndFileName) {
    struct Case {
        const char* line;
        int banner;
        bool probe, dump, stdout_mode, multi;
        int code;
        const char* file;
    };
    const std::vector<Case> cases = {
        {"velmorat -qps0 a.exe", 0, true, false, true, false, 1, "a.exe"},
        {"velmorat -q -p -s -0 a.exe", 0, true, false, true, false, 1, "a.exe"},
        {"velmorat -qq -ds a.exe", -1, false, true, true, false, 1, "a.exe"},
        {"velmorat -pd -sm a.exe", 1, false, true, false, true, 1, "a.exe"},
        {"velmorat -qps", 0, true, false, true, false, 2, ""},
        // an unknown letter ends parsing; the rest of its word is argument 1
        {"velmorat -qpsX a.exe", 0, true, false, true, false, 1, "-X"},
        {"velmorat -X a.exe", 1, false, false, false, false, 1, "-X"},
        // options come before the file name
        {"velmorat a.exe -qps0", 1, false, false, false, false, 1, "a.exe"},
        // a quoted program name with blanks is one word
        {"\"C:\\my tools\\velmorat.exe\" -qds8 x", 0, false, true, true, false, 1, "x"},
        {"\"/opt/my tools/velmorat\"\t-qds8\tx", 0, false, true, true, false, 1, "x"},
        {"velmorat", 1, false, false, false, false, 2, ""},
        {"velmorat -", 1, false, false, false, false, 1, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Parsed p = parse(c.line);
        EXPECT_EQ(p.settings.banner_counter, c.banner);
        EXPECT_EQ(p.settings.probe_mode, c.probe);
        EXPECT_EQ(p.settings.dump_mode, c.dump);
        EXPECT_EQ(p.settings.stdout_mode, c.stdout_mode);
        EXPECT_EQ(p.settings.multi_file_mode, c.multi);
        EXPECT_EQ(p.code, c.code);
        EXPECT_EQ(p.rest, c.file);
    }
}

TEST(OptionParser, SlashBeginsOptionsOnlyWhereThePlatformSaysSo) {
    const Parsed windows = parse("velmorat /qd /s -8 a.exe", true);
    EXPECT_TRUE(windows.settings.dump_mode && windows.settings.stdout_mode);
    EXPECT_EQ(windows.rest, "a.exe");
    // within a word the letters follow each other; a second '/' is no letter
    EXPECT_EQ(parse("velmorat /q/d a.exe", true).rest, "-/d");
    // elsewhere a word beginning with '/' is a path
    const Parsed posix = parse("velmorat -qds8 /dev/sda", false);
    EXPECT_TRUE(posix.settings.dump_mode && posix.settings.stdout_mode);
    EXPECT_EQ(posix.rest, "/dev/sda");
    const Parsed posix_path_first = parse("velmorat /data/x", false);
    EXPECT_FALSE(posix_path_first.settings.dump_mode || posix_path_first.settings.multi_file_mode);
}

TEST(OptionParser, GroupsSelectTheirSlots) {
    const std::vector<int> windows_ansi = {WINDOWS_874,  SHIFT_JIS,    GB2312,       KS_C_5601_1987,
                                           BIG5,         WINDOWS_1250, WINDOWS_1251, WINDOWS_1252,
                                           WINDOWS_1253, WINDOWS_1254, WINDOWS_1255, WINDOWS_1256,
                                           WINDOWS_1257, WINDOWS_1258};
    std::vector<int> with_unicode = windows_ansi;
    with_unicode.insert(with_unicode.end(), {UTF8, ULE01, UBE01});
    EXPECT_EQ(selected_slots(parse("v -1 f").settings), with_unicode);
    EXPECT_EQ(selected_slots(parse("v -2 f").settings), windows_ansi);
    EXPECT_EQ(
        selected_slots(parse("v -W f").settings),
        (std::vector<int>{WINDOWS_1250, WINDOWS_1251, WINDOWS_1252, WINDOWS_1253, WINDOWS_1254,
                          WINDOWS_1255, WINDOWS_1256, WINDOWS_1257, WINDOWS_1258, UTF8, ULE01}));
    EXPECT_EQ(selected_slots(parse("v -0 f").settings).size(), 237u);
    EXPECT_EQ(selected_slots(parse("v -U f").settings).size(), 101u);
    EXPECT_EQ(selected_slots(parse("v -E f").settings).size(), 34u);
    EXPECT_EQ(selected_slots(parse("v -I f").settings).size(), 49u);
    // "U" and "Z" reach ULE51 through the shared slot, "0" also through its own
    EXPECT_FALSE(parse("v -UZ f").settings.selected[ULE51]);
    EXPECT_TRUE(parse("v -UZ f").settings.selected[SHARED_SLOT]);
    // selection only adds
    EXPECT_EQ(selected_slots(parse("v -78 -7 f").settings), (std::vector<int>{UTF7, UTF8}));
    for (char letter : std::string("0127AEHIJKMUWZ8")) EXPECT_FALSE(group_slots(letter).empty());
    EXPECT_TRUE(group_slots('q').empty());
}

TEST(OptionParser, LongOptionsAreWordsOfTheirOwnAmongTheLetters) {
    struct Case {
        const char* line;
        bool slash;
        const char* file;  // argument 1 once the options are blanked out
        bool help, version, list, text, best;
        std::uint32_t min_length;
    };
    const std::vector<Case> cases = {
        {"v --help", false, "", true, false, false, false, false, 0},
        {"v -qds8 --min-length=6 f", false, "f", false, false, false, false, false, 6},
        {"v --min-length=6 -qds8 --min-length=0012 f", false, "f", 0, 0, 0, 0, 0, 12},
        {"v --version --list-encodings", false, "", false, true, true, false, false, 0},
        {"v --best f", false, "f", false, false, false, true, true, 0},
        {"v --text\tf", false, "f", false, false, false, true, false, 0},
        // quotes are taken away, as from any argument (POSIX quotes a word
        // with a blank in it when it rebuilds the line)
        {"v \"--encodings=ISO 2022 Traditional Chinese\" f", false, "f", 0, 0, 0, 0, 0, 0},
        {"v --encodings=\"ISO 2022 Traditional Chinese\" f", true, "f", 0, 0, 0, 0, 0, 0},
        // after the file name nothing is an option
        {"v -qds8 f --help", false, "f", false, false, false, false, false, 0},
        // within a word of letters "--" is a letter's prefix and no long option
        {"v -q--help f", false, "---help", false, false, false, false, false, 0},
        {"v /q --help f", true, "f", true, false, false, false, false, 0},
        {"v /--help f", true, "/--help", false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Parsed p = parse(c.line, c.slash);
        EXPECT_EQ(p.error, OptionError{});
        EXPECT_EQ(p.rest, c.file);
        EXPECT_EQ(p.settings.show_help, c.help);
        EXPECT_EQ(p.settings.show_version, c.version);
        EXPECT_EQ(p.settings.list_encodings, c.list);
        EXPECT_EQ(p.settings.text_mode, c.text);
        EXPECT_EQ(p.settings.best, c.best);
        EXPECT_EQ(p.settings.min_length, c.min_length);
    }
    // the letters around long options still apply
    const Parsed mixed = parse("v -q --min-length=5 -d --text -s8 f");
    EXPECT_EQ(mixed.settings.banner_counter, 0);
    EXPECT_TRUE(mixed.settings.dump_mode && mixed.settings.stdout_mode);
    EXPECT_EQ(selected_slots(mixed.settings), (std::vector<int>{UTF8}));
    // a long option is blanked out whole, quotes and all; the rest stays
    EXPECT_EQ(parse("v \"--text\" \"my file\"").line, "v          \"my file\"");
}

TEST(OptionParser, EncodingsAddToTheLettersByNameOrSlot) {
    struct Case {
        const char* line;
        std::vector<int> slots;
    };
    const std::vector<Case> cases = {
        {"v --encodings=utf-8 f", {UTF8}},
        {"v --encodings=UTF-8,Koi8-R f", {KOI8_R, UTF8}},
        {"v --encodings=40,0 f", {IBM037, WINDOWS_1251}},
        {"v -7 --encodings=utf-8 -8 f", {UTF7, UTF8}},
        // one short name, two slots; and the record that two slots step
        {"v --encodings=iso-2022-jp f", {ISO_2022_JP, ISO_2022_JP_SO_SI}},
        {"v --encodings=ULE51 f", {ULE51, SHARED_SLOT}},
        // a short name that is a number no slot has, and that slot by number
        {"v --encodings=21027,100 f", {CP21027}},
        {"v \"--encodings=utf-7 , 236\" f", {UTF7, SHARED_SLOT}},
        {"v --encodings=utf-8 --encodings=ibm037 f", {IBM037, UTF8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Parsed p = parse(c.line);
        EXPECT_EQ(p.error, OptionError{});
        EXPECT_EQ(selected_slots(p.settings), c.slots);
        EXPECT_EQ(p.rest, "f");
    }
}

TEST(OptionParser, LongOptionAtFaultStopsParsingAndStays) {
    using P = OptionProblem;
    struct Case {
        const char* line;
        OptionError error;
    };
    const std::vector<Case> cases = {
        {"v --frobnicate -qds8 f", {P::unknown_option, "--frobnicate", "", {}}},
        {"v --frob=3 f", {P::unknown_option, "--frob", "3", {}}},
        {"v -- f", {P::unknown_option, "--", "", {}}},
        {"v --Help f", {P::unknown_option, "--Help", "", {}}},
        {"v --help=yes f", {P::unexpected_value, "--help", "yes", {}}},
        {"v --best= f", {P::unexpected_value, "--best", "", {}}},
        {"v --min-length f", {P::missing_value, "--min-length", "", {}}},
        {"v --min-length= f", {P::missing_value, "--min-length", "", {}}},
        {"v --encodings f", {P::missing_value, "--encodings", "", {}}},
        {"v --min-length=0 f", {P::bad_min_length, "--min-length", "0", {}}},
        {"v --min-length=257 f", {P::bad_min_length, "--min-length", "257", {}}},
        {"v --min-length=-1 f", {P::bad_min_length, "--min-length", "-1", {}}},
        {"v --min-length=+5 f", {P::bad_min_length, "--min-length", "+5", {}}},
        {"v --min-length=6x f", {P::bad_min_length, "--min-length", "6x", {}}},
        {"v --min-length=99999999999 f", {P::bad_min_length, "--min-length", "99999999999", {}}},
        {"v --encodings=utf8 f", {P::unknown_encoding, "--encodings", "utf8", {"utf-8", "utf-7"}}},
        {"v --encodings=utf-8,237 f", {P::unknown_encoding, "--encodings", "237", {}}},
        {"v --encodings=utf-8, f", {P::empty_encoding_name, "--encodings", "utf-8,", {}}},
        {"v --encodings=,utf-8 f", {P::empty_encoding_name, "--encodings", ",utf-8", {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Parsed p = parse(c.line);
        EXPECT_EQ(p.error, c.error);
        // nothing of the option at fault, nor after it, is applied or blanked
        EXPECT_EQ(p.line, c.line);
        EXPECT_TRUE(selected_slots(p.settings).empty());
        EXPECT_EQ(p.settings.min_length, 0u);
        EXPECT_FALSE(p.settings.show_help || p.settings.best);
    }
    // what came before it was applied
    const Parsed after_letters = parse("v -qd --min-length=7 --nope -s f");
    EXPECT_EQ(after_letters.error.problem, P::unknown_option);
    EXPECT_EQ(after_letters.settings.banner_counter, 0);
    EXPECT_EQ(after_letters.settings.min_length, 7u);
    EXPECT_FALSE(after_letters.settings.stdout_mode);
    EXPECT_EQ(after_letters.line, "v " + std::string(19, ' ') + "--nope -s f");
}

}  // namespace
}  // namespace velmorat
