// Option letters, their rewriting of the command line, and the file name that
// is left as argument 1.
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
};

Parsed parse(std::string line, bool slash = false) {
    Parsed p;
    parse_options(line, p.settings, slash);
    p.code = get_argument(line, 1, p.rest);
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

}  // namespace
}  // namespace velmorat
