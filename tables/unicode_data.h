// Unicode character properties of every code point U+0000..U+10FFFF, read
// from the embedded data the table generator makes from the committed
// database extract (tables/generator/unicode/). A code point beyond
// U+10FFFF reads as unassigned, of unknown script.
#pragma once

#include <cstdint>
#include <span>

#include "tables/general_category.h"
#include "tables/script_set.h"
#include "tables/unicode_format.h"
#include "tables/unicode_script.h"

namespace velmorat {

// All properties of a code point at once, for callers that look at several.
const UnicodeClass& unicode_class(char32_t cp);
// Code points of equal properties share a class; a caller that derives its
// own per-character data derives it once per class and indexes it by this.
std::uint16_t unicode_class_index(char32_t cp);
std::span<const UnicodeClass> unicode_classes();

GeneralCategory general_category(char32_t cp);
Script script(char32_t cp);
// The scripts the character is used with; the script alone where the
// database lists no extensions.
const ScriptSet& script_extensions(char32_t cp);
// The Script_Extensions of a class.
const ScriptSet& class_extensions(const UnicodeClass& c);

// Level 1 of GB 2312, Big5 or JIS X 0208: the hanzi and kanji that make up
// nearly all of everyday Chinese and Japanese text.
bool is_frequent_han(char32_t cp);
// The 2350 Hangul syllables of KS X 1001, which cover nearly all Korean text.
bool is_frequent_hangul(char32_t cp);

}  // namespace velmorat
