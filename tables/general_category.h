// The Unicode General_Category values.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace velmorat {

enum class GeneralCategory : std::uint8_t {
    uppercase_letter,       // Lu
    lowercase_letter,       // Ll
    titlecase_letter,       // Lt
    modifier_letter,        // Lm
    other_letter,           // Lo
    nonspacing_mark,        // Mn
    spacing_mark,           // Mc
    enclosing_mark,         // Me
    decimal_number,         // Nd
    letter_number,          // Nl
    other_number,           // No
    connector_punctuation,  // Pc
    dash_punctuation,       // Pd
    open_punctuation,       // Ps
    close_punctuation,      // Pe
    initial_punctuation,    // Pi
    final_punctuation,      // Pf
    other_punctuation,      // Po
    math_symbol,            // Sm
    currency_symbol,        // Sc
    modifier_symbol,        // Sk
    other_symbol,           // So
    space_separator,        // Zs
    line_separator,         // Zl
    paragraph_separator,    // Zp
    control,                // Cc
    format,                 // Cf
    surrogate,              // Cs
    private_use,            // Co
    unassigned,             // Cn
};

constexpr int GENERAL_CATEGORY_COUNT = 30;

// The database's two-letter abbreviations, indexed by GeneralCategory.
constexpr std::array<std::string_view, GENERAL_CATEGORY_COUNT> GENERAL_CATEGORY_CODES = {
    "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl", "No", "Pc", "Pd", "Ps", "Pe",
    "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co", "Cn",
};

}  // namespace velmorat
