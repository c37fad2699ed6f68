// The encodings output can name: the catalogue's records, and after them the
// complete UTF-16 decoders of the text mode, which no record stands for.
#pragma once

#include "tables/catalogue.h"

namespace velmorat {

constexpr int UTF16LE_ENCODING = RECORD_COUNT;
constexpr int UTF16BE_ENCODING = RECORD_COUNT + 1;
constexpr int ENCODING_COUNT = RECORD_COUNT + 2;

constexpr bool is_utf16_encoding(int encoding) {
    return encoding == UTF16LE_ENCODING || encoding == UTF16BE_ENCODING;
}

// Whether an encoding is a record whose slot has the selection letter
// `group` ('E' EBCDIC, 'K' Korean, ...).
constexpr bool in_group(int encoding, char group) {
    return encoding >= 0 && encoding < RECORD_COUNT &&
           CATALOGUE[encoding].groups.find(group) != std::string_view::npos;
}

// "short name,full name" of an encoding (a record's name for a record),
// NUL-terminated.
const char16_t* encoding_name(int encoding);

}  // namespace velmorat
