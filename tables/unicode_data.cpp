/*
 * Looks up character properties in the embedded Unicode blob. The high bits of a code point select
 * a block, the block and the low bits select a class index, and the class holds the properties or,
 * for script extensions, the index of a set. Each array's start is computed from the one before
 * it, so the accessors depend on the order in which the blob is laid out.
 */
#include "tables/unicode_data.h"

extern "C" const unsigned char velmorat_unicode_blob[];

namespace velmorat {
namespace {

const UnicodeBlobHeader& header() {
    return *reinterpret_cast<const UnicodeBlobHeader*>(velmorat_unicode_blob);
}

const std::uint16_t* block_of() {
    return reinterpret_cast<const std::uint16_t*>(velmorat_unicode_blob +
                                                  sizeof(UnicodeBlobHeader));
}

// The offset counts uint16 entries, not bytes: 0x110000 >> 7 is 8704.
const std::uint16_t* class_of() { return block_of() + (CODE_POINT_COUNT >> BLOCK_SHIFT); }

const UnicodeClass* classes() {
    return reinterpret_cast<const UnicodeClass*>(class_of() +
                                                 (header().block_count << BLOCK_SHIFT));
}

// The parts before the sets all have sizes that are multiples of 8, so the 64-bit words stay
// aligned if the blob itself is.
const ScriptSet* sets() {
    return reinterpret_cast<const ScriptSet*>(classes() + header().class_count);
}

// The class of U+10FFFF (a non-character) stands for everything beyond.
constexpr char32_t LAST_CODE_POINT = CODE_POINT_COUNT - 1;

}  // namespace

std::uint16_t unicode_class_index(char32_t cp) {
    // Keeps the index within the 8704 entries of block_of.
    if (cp > LAST_CODE_POINT) cp = LAST_CODE_POINT;
    const std::uint32_t block = block_of()[cp >> BLOCK_SHIFT];
    // U+4E2D reads block_of[0x9C], then entry 0x2D of that block.
    return class_of()[(block << BLOCK_SHIFT) | (cp & (BLOCK_SIZE - 1))];
}

const UnicodeClass& unicode_class(char32_t cp) { return classes()[unicode_class_index(cp)]; }

std::span<const UnicodeClass> unicode_classes() { return {classes(), header().class_count}; }

GeneralCategory general_category(char32_t cp) {
    return static_cast<GeneralCategory>(unicode_class(cp).category);
}

Script script(char32_t cp) { return static_cast<Script>(unicode_class(cp).script); }

const ScriptSet& class_extensions(const UnicodeClass& c) { return sets()[c.extensions]; }

const ScriptSet& script_extensions(char32_t cp) { return class_extensions(unicode_class(cp)); }

bool is_frequent_han(char32_t cp) {
    // The KS X 1001 hanja and common Han bits do not count here.
    return (unicode_class(cp).frequent & (FREQUENT_GB2312 | FREQUENT_BIG5 | FREQUENT_JIS)) != 0;
}

bool is_frequent_hangul(char32_t cp) {
    return (unicode_class(cp).frequent & FREQUENT_KSX_HANGUL) != 0;
}

}  // namespace velmorat
