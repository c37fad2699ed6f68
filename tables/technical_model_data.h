// The committed technical-string model's text
// (tables/generator/unicode/technical_model.txt), embedded in the executable;
// text/technical_model.h reads it.
#pragma once

#include <string_view>

namespace velmorat {

std::string_view technical_model_text();

}  // namespace velmorat
