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
    std::array<bool, SLOT_COUNT> selected{};  // selection only adds
};

}  // namespace velmorat
