// The fixed list of encodings: 237 selection slots over 236 records.
#pragma once

#include "tables/table_blob.h"

namespace velmorat {

constexpr int SLOT_COUNT = 237;
constexpr int SHARED_SLOT = 236;    // refers to the record of slot 185
constexpr int SHARED_RECORD = 185;  // ULE51

// The record a slot steps (the slot itself, except slot 236).
int slot_record(int slot);

// "short name,description" (slot 119's name has no comma), NUL-terminated.
const char16_t* record_name(int record);

}  // namespace velmorat
