// Seam records read back as written; damaged ones are refused; lane states
// compare (and digest) by what the output from there on depends on.
#include "engine/seam_record.h"

#include <gtest/gtest.h>

namespace velmorat {
namespace {

// Lays the run out as one-byte characters that end at last_end, so lane(3, 5, 4200) holds 'A' to
// 'E' from byte 4196 to 4200. With length 0 no character is written and first_byte lands one past
// last_end.
LaneState lane(std::uint32_t row, std::uint32_t length, std::uint64_t last_end) {
    LaneState s;
    s.row = row;
    s.run.length = length;
    s.run.last_end = last_end;
    s.run.first_byte = last_end + 1 - length;
    for (std::uint32_t i = 0; i < length; ++i) s.run.chars[i] = static_cast<char16_t>(0x41 + i);
    return s;
}

// The values keep to the rules the parser enforces, because the damaged records are made from this
// one by text replacement: both checkpoints lie between start and end, and their output counts
// (100 and 100) do not fall and stay within 777.
SeamRecord sample() {
    SeamRecord seam;
    seam.options = "so min=0 records=23,134";
    seam.file_size = 1 << 20;
    seam.start = 4096;
    seam.end = 8192;
    seam.output_bytes = 777;
    seam.start_states = {lane(0, 0, 0), lane(3, 5, 4200)};
    seam.start_states[1].run.in_use = true;
    seam.start_states[1].first_char = 4100;
    // A character that needs more than one byte, and a checkpoint digest with all 64 bits set,
    // would come back changed if the text form cut either short.
    seam.start_states[1].run.chars[2] = u'\xFFFD';
    seam.end_states = {lane(1, 256, 9000), lane(0, 1, 8250)};
    seam.end_states[0].run.continues_block = true;
    seam.end_states[1].deep = true;
    seam.end_states[1].node = 1234;
    seam.files = {{23, 4200}, {134, 5000}};
    seam.checkpoints = {{5000, 100, 0xFFFFFFFFFFFFFFFFu, "2"}, {6000, 100, 7, "3"}};
    return seam;
}

// same_walk_and_run leaves out in_use and first_char, as the LaneState test shows, so they are
// compared here by hand. Without that, a record that lost them would still pass as read back.
bool same_record(const SeamRecord& a, const SeamRecord& b) {
    const auto same_lanes = [](const std::vector<LaneState>& x, const std::vector<LaneState>& y) {
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!same_walk_and_run(x[i], y[i]) || x[i].run.in_use != y[i].run.in_use ||
                x[i].first_char != y[i].first_char)
                return false;
        return true;
    };
    return a.options == b.options && a.file_size == b.file_size && a.start == b.start &&
           a.end == b.end && a.output_bytes == b.output_bytes &&
           same_lanes(a.start_states, b.start_states) && same_lanes(a.end_states, b.end_states) &&
           a.files == b.files && a.checkpoints == b.checkpoints && a.text == b.text;
}

// The text mode's: no lanes, the digests of its engine.
SeamRecord text_sample() {
    SeamRecord seam;
    seam.options = "j best min=0 records=23,134";
    seam.file_size = 1 << 22;
    seam.start = 1 << 20;
    seam.end = 1 << 21;
    seam.output_bytes = 4321;
    // Written as "text 262144 18446744073709551615 0", the record's last line, which the damage
    // test relies on when it replaces everything from there to the final newline.
    seam.text = SeamRecord::Text{1 << 18, 0xFFFFFFFFFFFFFFFFu, 0};
    return seam;
}

TEST(SeamRecord, ReadsBackWhatItWrote) {
    for (const SeamRecord& seam : {sample(), text_sample()}) {
        const std::optional<SeamRecord> back = parse_seam(format_seam(seam));
        ASSERT_TRUE(back);
        EXPECT_TRUE(same_record(*back, seam));
    }
}

TEST(SeamRecord, RefusesDamagedRecords) {
    const std::string good = format_seam(sample());
    std::vector<std::string> bad = {
        "",
        good.substr(0, good.size() - 1),  // the last line cut
        good.substr(0, good.size() / 2),
        good + "more\n",
        // another version: 1 named no file and no digest of the output
        "velmorat-seam 1" + good.substr(good.find('\n')),
        "velmorat-seam 3" + good.substr(good.find('\n')),
    };
    // Each text is looked up in the good record first. If the format changes and one is no longer
    // there, find gives npos and replace throws, so the case cannot pass unnoticed.
    for (const char* from_to :
         {"range 4096 8192", "output 777", "start 2", "files 2", "checkpoints 2", "6000 100 7 3"}) {
        std::string s = good;
        s.replace(s.find(from_to), std::string(from_to).size(),
                  std::string(from_to) + "x");  // a number with a letter after it
        bad.push_back(s);
    }
    std::string reversed = good;
    reversed.replace(reversed.find("range 4096 8192"), 15, "range 8192 4096");
    bad.push_back(reversed);
    std::string long_run = good;
    // Only the stated length changes, from the 256 of the first end state to 257; the characters
    // that follow it stay as they were.
    long_run.replace(long_run.find("1 0 0 0 0 256"), 13, "1 0 0 0 0 257");
    bad.push_back(long_run);
    // checkpoints inside the range, after the one before, within the output
    for (const char* wrong : {"4096 100 7 3", "8192 100 7 3", "6000 778 7 3", "4999 100 7 3",
                              "6000 99 7 3", "6000 100 7 33", "6000 100 7 g"}) {
        // Twelve characters are the whole second checkpoint. The variants put it at the range's
        // end (8192), before the first checkpoint (4999), past the output (778 of 777), below the
        // earlier count (99 after 100), or give it a lane mask that is a digit too long for two
        // lanes or no hex digit.
        std::string s = good;
        s.replace(s.find("6000 100 7 3"), 12, wrong);
        bad.push_back(s);
    }
    const std::string text = format_seam(text_sample());
    for (const char* wrong : {"text 262144 18446744073709551615", "text 262144 1 2 3",
                              "text 262144 1x 0", "texts 262144 1 0"}) {
        std::string s = text;
        // The length stops one short of the end to keep the final newline, so the line is refused
        // for its fields and not for being cut.
        s.replace(s.find("text 262144"), s.size() - s.find("text 262144") - 1, wrong);
        bad.push_back(s);
    }
    bad.push_back(text + "text 0 0 0\n");
    for (const std::string& t : bad) EXPECT_FALSE(parse_seam(t)) << t;
}

TEST(LaneState, ComparesWalkAndRun) {
    const LaneState a = lane(2, 3, 100);
    struct Case {
        const char* what;
        LaneState other;
        bool same;
    };
    // Every copy differs from a in one respect, except first, which changes in_use and first_char
    // together; neither may count in the comparison.
    LaneState other_row = a, other_char = a, other_end = a, continued = a, first = a;
    other_row.row = 3;
    other_char.run.chars[1] = u'x';
    other_end.run.last_end = 101;
    continued.run.continues_block = true;
    first.run.in_use = true;
    first.first_char = 5;
    LaneState empty_a = lane(2, 0, 10), empty_b = lane(2, 0, 99);
    empty_b.run.first_byte = 3;
    for (const Case& c :
         {Case{"itself", a, true}, Case{"another row", other_row, false},
          Case{"another character", other_char, false}, Case{"another last end", other_end, false},
          Case{"a continued block", continued, false},
          Case{"another first character", first, true}})
        EXPECT_EQ(same_walk_and_run(a, c.other), c.same) << c.what;
    // an empty run continues nothing, wherever the last one ended
    EXPECT_TRUE(same_walk_and_run(empty_a, empty_b));
    // digests follow the comparison
    EXPECT_EQ(states_digest({a, empty_a}), states_digest({first, empty_b}));
    // Unequal states must also give unequal digests, here with the second lane left the same so
    // that one changed lane is enough.
    for (const LaneState& other : {other_row, other_char, other_end, continued})
        EXPECT_NE(states_digest({a, empty_a}), states_digest({other, empty_a}));
    // Lanes 0 and 4 are in use and each gives a digit of its own, since one hex digit covers four
    // lanes.
    EXPECT_EQ(lanes_in_use({first, a, a, a, first}), "11");
    EXPECT_TRUE(lane_in_use("11", 4));
    EXPECT_FALSE(lane_in_use("11", 1));
}

}  // namespace
}  // namespace velmorat
