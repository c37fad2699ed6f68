// Layout of the generated Unicode character data, shared by its writer (the
// table generator) and its reader (tables/unicode_data.cpp).
//
//   UnicodeBlobHeader
//   uint16 block_of[CODE_POINT_COUNT >> BLOCK_SHIFT]   block of each BLOCK_SIZE code points
//   uint16 class_of[block_count << BLOCK_SHIFT]          class of each code point of a block
//   UnicodeClass[class_count]                            category, script, extensions, flags
//   ScriptSet[set_count]                                 the Script_Extensions sets
//
// Code points with the same properties share a class, and blocks of equal
// classes are stored once, so a lookup is three loads.
#pragma once

#include <cstdint>

#include "tables/script_set.h"

namespace velmorat {

constexpr char UNICODE_BLOB_MAGIC[8] = {'V', 'M', 'U', 'C', 'D', '1', '\0', '\0'};
constexpr std::uint32_t CODE_POINT_COUNT = 0x110000;
constexpr int BLOCK_SHIFT = 7;
constexpr std::uint32_t BLOCK_SIZE = 1U << BLOCK_SHIFT;

// The frequently used characters of the East Asian national standards, as
// UnicodeClass::frequent bits.
constexpr std::uint8_t FREQUENT_GB2312 = 1;       // GB 2312 level 1 hanzi (rows 16-55)
constexpr std::uint8_t FREQUENT_BIG5 = 2;         // Big5 level 1 hanzi (A440-C67E)
constexpr std::uint8_t FREQUENT_JIS = 4;          // JIS X 0208 level 1 kanji (rows 16-47)
constexpr std::uint8_t FREQUENT_KSX_HANGUL = 8;   // KS X 1001 Hangul syllables (rows 16-40)
constexpr std::uint8_t FREQUENT_KSX_HANJA = 16;   // KS X 1001 hanja (rows 42-93)
constexpr std::uint8_t FREQUENT_COMMON_HAN = 32;  // the most used of Chinese, and the Joyo kanji

struct UnicodeBlobHeader {
    char magic[8];
    std::uint32_t block_count;
    std::uint32_t class_count;
    std::uint32_t set_count;
    std::uint32_t reserved;
};

struct UnicodeClass {
    std::uint8_t category;  // GeneralCategory
    std::uint8_t script;    // Script
    std::uint8_t frequent;  // FREQUENT_* bits
    std::uint8_t reserved;
    std::uint16_t extensions;  // index of its Script_Extensions among the sets
    std::uint16_t reserved2;
};

static_assert(sizeof(UnicodeBlobHeader) == 24 && sizeof(UnicodeClass) == 8 &&
                  sizeof(ScriptSet) == 8 * ScriptSet::WORDS,
              "unicode blob layout");

}  // namespace velmorat
