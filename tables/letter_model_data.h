// The committed letter model's text (tables/generator/unicode/letter_model.txt),
// embedded in the executable; text/letter_model.h reads it.
#pragma once

#include <string_view>

namespace velmorat {

std::string_view letter_model_text();

}  // namespace velmorat
