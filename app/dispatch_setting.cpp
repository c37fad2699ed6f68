/*
 * Applies the environment's level through force_simd_level, only when the variable is set and its
 * word parses.
 */
#include "app/dispatch_setting.h"

#include <cstdlib>

#include "engine/simd_level.h"

namespace velmorat {

void apply_dispatch_setting() {
    if (const char* word = std::getenv("VELMORAT_DISPATCH"))
        if (const auto level = parse_simd_level(word)) force_simd_level(*level);
}

}  // namespace velmorat
