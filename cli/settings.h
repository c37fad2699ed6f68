// What the option letters set.
#pragma once

#include <array>

#include "tables/catalogue.h"

namespace velmorat {

struct Settings {
    int banner_counter = 1;  // "q" subtracts one; the banner shows while non-zero
    bool probe_mode = false;
    bool dump_mode = false;
    bool multi_file_mode = false;
    bool stdout_mode = false;
    bool json_mode = false;                   // "j": one JSON object per string on standard output
    bool offsets = false;                     // "o": every string carries its file offset
    bool utf8 = false;                        // "u": text in UTF-8 with LF line ends
    std::array<bool, SLOT_COUNT> selected{};  // selection only adds
};

}  // namespace velmorat
