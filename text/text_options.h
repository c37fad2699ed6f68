// What the text mode is asked for.
#pragma once

#include <cstddef>

namespace velmorat::text {

// Strings shorter than this are not kept unless asked for.
constexpr std::size_t TEXT_MIN_LENGTH = 4;

struct TextOptions {
    bool best = false;  // one string per byte range
    std::size_t min_length = TEXT_MIN_LENGTH;
};

}  // namespace velmorat::text
