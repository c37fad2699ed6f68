// The pages that extend ASCII all read a run of printable ASCII as the same
// characters, the bytes themselves. Where such runs stand in a batch, and
// their characters, are found once for all of these pages; each page then
// only decides where its own runs begin and end.
#pragma once

#include <cstdint>

#include "engine/byte_set.h"
#include "tables/fast_tables.h"

namespace velmorat {

inline bool is_printable_ascii(std::uint8_t c) { return c >= 0x20 && c < 0x7F; }

inline ByteSet printable_ascii() { return byte_set_of(is_printable_ascii); }

// A byte map that reads every printable ASCII byte as itself.
inline bool reads_ascii_as_itself(const FastTable& t) {
    if (t.kind != FAST_BYTE_MAP) return false;
    for (int c = 0x20; c < 0x7F; ++c)
        if (t.map[c] != c) return false;
    return true;
}

}  // namespace velmorat
