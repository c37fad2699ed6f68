/*
 * Walks the slots in ascending order and lists the record of each selected one, skipping records
 * already marked in seen.
 */
#include "engine/stepped_records.h"

namespace velmorat {

std::vector<int> stepped_records(const std::array<bool, SLOT_COUNT>& selected) {
    std::vector<int> records;
    std::vector<bool> seen(RECORD_COUNT);
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (!selected[slot]) continue;
        const int record = slot_record(slot);
        if (seen[record]) continue;
        seen[record] = true;
        records.push_back(record);
    }
    return records;
}

}  // namespace velmorat
