/*
 * Walks the catalogue in record order, comparing the name with each entry up to its first comma or
 * its end.
 */
#include "engine/record_named.h"

#include "tables/catalogue.h"

namespace velmorat {
namespace {

char32_t ascii_lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

bool short_name_is(const char16_t* full, std::string_view name) {
    std::size_t i = 0;
    for (; full[i] != u'\0' && full[i] != u','; ++i) {
        if (i == name.size()) return false;
        // The cast keeps bytes above 0x7F from widening as negative values.
        if (ascii_lower(full[i]) != ascii_lower(static_cast<unsigned char>(name[i]))) return false;
    }
    // False where name is longer: "abcd" against "abc, x" ends with i at 3.
    return i == name.size();
}

}  // namespace

int record_named(std::string_view name) {
    for (int record = 0; record < RECORD_COUNT; ++record)
        if (short_name_is(record_name(record), name)) return record;
    return -1;
}

}  // namespace velmorat
