// Positions in the stream the engines scan and offsets in the file. The
// stream begins with zero bytes before the file's first byte, so that an
// encoding whose sequences may begin with a zero byte (UTF-16BE) can read
// the file's first byte as the second half of a character.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmorat {

// Zero bytes scanned before the file: file byte k is stream position LEAD_IN + k.
constexpr std::size_t LEAD_IN = 64;

// The file offset of a stream position: a byte of the lead-in counts as
// offset 0.
inline std::uint64_t file_offset(std::uint64_t position) {
    return position < LEAD_IN ? 0 : position - LEAD_IN;
}

// The file bytes a run covers, from the first byte of its first character
// (or the file's first byte, when that character begins in the lead-in) to
// the last byte of its last character.
inline std::uint64_t file_length(std::uint64_t first_byte, std::uint64_t last_byte) {
    const std::uint64_t first = first_byte < LEAD_IN ? LEAD_IN : first_byte;
    return last_byte < first ? 0 : last_byte - first + 1;
}

}  // namespace velmorat
