// The text mode in byte ranges. Its engine decides what it can at the end
// of each batch, and its state there depends on the bytes read so far only;
// so what is decided at a batch end belongs to the range that holds the
// batch's last byte (the end of the scan to the range at the file's end),
// and a string across a range's boundary is decided once, by that range. A
// range starts its engine new at an earlier batch end and reads to the last
// batch end at or before its start without writing; whether its state there
// is the whole scan's, the join tells by the digests of the seam records.
#pragma once

#include <cstdint>

#include "engine/stream_position.h"
#include "text/text_engine.h"

namespace velmorat {

// The last batch end at or before stream position `at`.
inline std::uint64_t batch_end_before(std::uint64_t at) {
    return at / text::TextEngine::BATCH * text::TextEngine::BATCH;
}

struct TextRangeSpan {
    std::uint64_t first;  // stream position: the batch end where it begins writing
    std::uint64_t stop;   // where it stops reading
    bool finishes;        // it writes the end of the scan
};

// The range [start, end) of a file of file_end bytes (offsets).
inline TextRangeSpan text_range_span(std::uint64_t start, std::uint64_t end,
                                     std::uint64_t file_end) {
    const bool finishes = end == file_end && (start < end || start == 0);
    return {batch_end_before(LEAD_IN + start),
            finishes ? LEAD_IN + file_end : batch_end_before(LEAD_IN + end), finishes};
}

}  // namespace velmorat
