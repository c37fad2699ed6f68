// Encodings by the names a user types: the parts of the catalogue's names,
// and the names suggested for one that is no encoding's.
#include "cli/encoding_names.h"

#include <gtest/gtest.h>

#include "cli/edit_distance.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

TEST(EditDistance, CountsSingleByteEditsWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        std::size_t distance;
    };
    for (const Case& c :
         {Case{"", "", 0}, Case{"", "abc", 3}, Case{"abc", "", 3}, Case{"kitten", "sitting", 3},
          Case{"UTF-8", "utf-8", 0}, Case{"utf8", "utf-8", 1}, Case{"ab", "ba", 2},
          Case{"koi8r", "KOI8-U", 2}, Case{"[", "{", 1}}) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(edit_distance(c.a, c.b), c.distance);
        EXPECT_EQ(edit_distance(c.b, c.a), c.distance);
    }
}

TEST(EncodingNames, ShortAndFullNamesMakeTheCatalogueName) {
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        const std::string short_name = slot_short_name(slot);
        const std::string full_name = slot_full_name(slot);
        EXPECT_FALSE(short_name.empty());
        const std::string joined = full_name.empty() ? short_name : short_name + "," + full_name;
        // the names are taken unit by unit, which only ASCII survives
        const std::u16string name = record_name(slot_record(slot));
        EXPECT_EQ(std::u16string(joined.begin(), joined.end()), name);
        for (char16_t c : name) EXPECT_LT(c, 0x80);
    }
    EXPECT_EQ(slot_short_name(0), "IBM037");
    EXPECT_EQ(slot_full_name(0), "IBM EBCDIC US-Canada");
    EXPECT_EQ(slot_short_name(ISO_2022_TRADITIONAL_CHINESE), "ISO 2022 Traditional Chinese");
    EXPECT_EQ(slot_full_name(ISO_2022_TRADITIONAL_CHINESE), "");
    EXPECT_EQ(slot_short_name(SHARED_SLOT), "ULE51");
}

TEST(EncodingNames, SlotsByNameWithoutCaseElseByNumber) {
    struct Case {
        const char* word;
        std::vector<int> slots;
    };
    for (const Case& c :
         std::vector<Case>{{"utf-8", {UTF8}},
                           {"UTF-8", {UTF8}},
                           {"iso 2022 TRADITIONAL chinese", {ISO_2022_TRADITIONAL_CHINESE}},
                           {"ISO-2022-JP", {ISO_2022_JP, ISO_2022_JP_SO_SI}},
                           {"21027", {CP21027}},
                           {"0", {IBM037}},
                           {"007", {IBM850}},
                           {"236", {SHARED_SLOT}},
                           {"237", {}},
                           {"-1", {}},
                           {"utf-8 ", {}},
                           {"", {}}}) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(slots_named(c.word), c.slots);
    }
    // The text mode's names of whole UTF-16 stand for the block tables of
    // their byte order (ULE51 has a second, shared slot).
    std::vector<int> le, be;
    for (int slot = ULE01; slot <= ULE51; ++slot) le.push_back(slot);
    le.push_back(SHARED_SLOT);
    for (int slot = UBE01; slot <= UBE50; ++slot) be.push_back(slot);
    EXPECT_EQ(slots_named("UTF-16LE"), le);
    EXPECT_EQ(slots_named("utf-16be"), be);
}

TEST(EncodingNames, ClosestNamesNearestFirstEachOnce) {
    EXPECT_EQ(closest_names("utf8", 5), (std::vector<std::string>{"utf-8", "utf-7"}));
    EXPECT_EQ(closest_names("KOI8R", 5), (std::vector<std::string>{"koi8-r", "koi8-u"}));
    // two slots are named iso-2022-jp
    EXPECT_EQ(closest_names("iso2022jp", 5),
              (std::vector<std::string>{"iso-2022-jp", "csISO2022JP"}));
    // nine pages one step further than the nearest: the count holds
    const auto windows = closest_names("windows1252", 3);
    EXPECT_EQ(windows, (std::vector<std::string>{"windows-1252", "windows-1250", "windows-1251"}));
    // something always comes back, however far
    EXPECT_EQ(closest_names("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", 2).size(), 2u);
}

}  // namespace
}  // namespace velmorat
