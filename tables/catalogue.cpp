// The records' names, joined from the catalogue rows when the program is
// compiled: one array of NUL-terminated UTF-16 names.
#include "tables/catalogue.h"

#include <array>
#include <cstddef>

namespace velmorat {
namespace {

constexpr std::size_t name_length(const CatalogueRow& row) {
    return row.short_name.size() + (row.full_name.empty() ? 0 : 1 + row.full_name.size());
}

constexpr std::size_t NAME_UNITS = [] {
    std::size_t units = 0;
    for (const CatalogueRow& row : CATALOGUE) units += name_length(row) + 1;
    return units;
}();

// The names are ASCII, so each byte of a row is one UTF-16 unit.
constexpr bool names_are_ascii() {
    for (const CatalogueRow& row : CATALOGUE)
        for (std::string_view part : {row.short_name, row.full_name})
            for (char c : part)
                if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
static_assert(names_are_ascii(), "records.def: a name that is not ASCII");

struct Names {
    std::array<char16_t, NAME_UNITS> units{};
    std::array<std::size_t, RECORD_COUNT> start{};
};

constexpr Names NAMES = [] {
    Names names;
    std::size_t at = 0;
    const auto put = [&](std::string_view part) {
        for (char c : part) names.units[at++] = static_cast<char16_t>(c);
    };
    for (int r = 0; r < RECORD_COUNT; ++r) {
        const CatalogueRow& row = CATALOGUE[r];
        names.start[r] = at;
        put(row.short_name);
        if (!row.full_name.empty()) {
            put(",");
            put(row.full_name);
        }
        names.units[at++] = u'\0';
    }
    return names;
}();

}  // namespace

int slot_record(int slot) { return slot == SHARED_SLOT ? SHARED_RECORD : slot; }

const char16_t* record_name(int record) { return NAMES.units.data() + NAMES.start[record]; }

}  // namespace velmorat
