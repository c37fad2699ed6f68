// The fixed list of encodings, as tables/records.def gives it: the records in
// slot order, and one slot more that steps one of them a second time.
#pragma once

#include <iterator>
#include <string_view>

namespace velmorat {

// Every record by name; the value is the record number.
enum RecordId : int {
#define VELMORAT_RECORD(number, constant, short_name, groups, full_name) constant = number,
#include "tables/records.def"
};

struct CatalogueRow {
    int record;
    std::string_view short_name;
    std::string_view groups;     // selection letters of the record's slot
    std::string_view full_name;  // empty: the name is the short name alone
};

inline constexpr CatalogueRow CATALOGUE[] = {
#define VELMORAT_RECORD(number, constant, short_name, groups, full_name) \
    {number, short_name, groups, full_name},
#include "tables/records.def"
};

struct SharedSlot {
    int slot;
    int record;
    std::string_view groups;
};

inline constexpr SharedSlot SHARED_SLOT_ROW = {
#define VELMORAT_SHARED_SLOT(slot, record, groups) slot, record, groups
#include "tables/records.def"
};

constexpr int RECORD_COUNT = static_cast<int>(std::size(CATALOGUE));
constexpr int SLOT_COUNT = RECORD_COUNT + 1;
constexpr int SHARED_SLOT = SHARED_SLOT_ROW.slot;
constexpr int SHARED_RECORD = SHARED_SLOT_ROW.record;

constexpr bool rows_in_record_order() {
    for (int k = 0; k < RECORD_COUNT; ++k)
        if (CATALOGUE[k].record != k) return false;
    return true;
}
static_assert(rows_in_record_order(), "records.def: row k must be record k");
static_assert(SHARED_SLOT == RECORD_COUNT, "records.def: the shared slot follows the records");
static_assert(SHARED_RECORD >= 0 && SHARED_RECORD < RECORD_COUNT);

// The record a slot steps (the slot itself, except the shared slot).
int slot_record(int slot);

// "short name,full name" (the short name alone where there is no full name),
// NUL-terminated.
const char16_t* record_name(int record);

}  // namespace velmorat
