// What the text mode is asked for.
#pragma once

#include <cstddef>

namespace velmorat::text {

// Strings shorter than this are not kept unless asked for.
constexpr std::size_t TEXT_MIN_LENGTH = 4;

struct TextOptions {
    bool best = false;  // one string per byte range
    std::size_t min_length = TEXT_MIN_LENGTH;
    // With best, the pieces that several decoders read alike go to the
    // arbiter as one (same_readings.h); off, each decoder's on its own, which
    // decides the same (for the tests that show it).
    bool one_piece_per_reading = true;
    // The least score of a string reported; below 0, the judge's own
    // thresholds (KEEP_SCORE, and WEAK_SCORE beside strings read alike).
    double min_score = -1;
};

}  // namespace velmorat::text
