// The encodings output can name: the catalogue's records, and after them the
// complete UTF-16 decoders of the text mode, which no record stands for.
#pragma once

#include "tables/catalogue.h"

namespace velmorat {

constexpr int UTF16LE_ENCODING = RECORD_COUNT;
constexpr int UTF16BE_ENCODING = RECORD_COUNT + 1;
constexpr int ENCODING_COUNT = RECORD_COUNT + 2;

// "short name,full name" of an encoding (a record's name for a record),
// NUL-terminated.
const char16_t* encoding_name(int encoding);

}  // namespace velmorat
