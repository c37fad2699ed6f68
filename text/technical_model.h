// The technical-string model (tables/generator/import/technical_model.py):
// how much more likely a character after another is in the strings programs
// hold (identifiers, paths, registry keys, format strings, menu items) than
// in what a decoder makes of bytes that are not text, in bits, for each kind
// of decoder the model has a background for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmorat::text {

// What a decoder makes of bytes that are not text, as the model knows it.
enum class Background : std::uint8_t {
    none,     // a decoder the model has no background for: not weighed
    bytes,    // each byte of the alphabet read as its ASCII character
    utf16le,  // 16-bit units, either byte order
    utf16be,
};

// Tab, line feed, carriage return and U+0020 to U+007E.
constexpr std::size_t TECHNICAL_SYMBOLS = 98;
// The context of a string's first character.
constexpr std::size_t TECHNICAL_START = TECHNICAL_SYMBOLS;
// The column of a row that stands for the string's end after the character.
constexpr std::size_t TECHNICAL_END = TECHNICAL_SYMBOLS;

// The character's index in the alphabet; -1 outside it.
constexpr int technical_symbol(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return static_cast<int>(c - 0x20) + 3;
    if (c == 0x09) return 0;
    if (c == 0x0A) return 1;
    if (c == 0x0D) return 2;
    return -1;
}

struct TechnicalModel {
    // evidence[background - 1][context][symbol]: log2 P_text - log2 P_background;
    // [context][TECHNICAL_END]: log2 P_text(the string ends after it).
    using Rows = std::array<std::array<float, TECHNICAL_SYMBOLS + 1>, TECHNICAL_SYMBOLS + 1>;
    std::array<Rows, 3> evidence;

    const Rows& rows(Background b) const { return evidence[static_cast<std::size_t>(b) - 1]; }
};

// The model of a text in the committed form; none where it is not whole (a
// row or a model missing, a value out of range, an alphabet not the one
// above).
std::optional<TechnicalModel> read_technical_model(std::string_view text);

// The committed model, read once.
const TechnicalModel& technical_model();

}  // namespace velmorat::text
