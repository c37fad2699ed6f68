/*
 * Names the two UTF-16 encodings by fixed literals and leaves other numbers to record_name.
 */
#include "engine/encoding_names.h"

namespace velmorat {

const char16_t* encoding_name(int encoding) {
    if (encoding == UTF16LE_ENCODING) return u"utf-16le,Unicode (UTF-16LE)";
    if (encoding == UTF16BE_ENCODING) return u"utf-16be,Unicode (UTF-16BE)";
    return record_name(encoding);
}

}  // namespace velmorat
