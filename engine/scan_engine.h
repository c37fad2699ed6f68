// What the scan loop drives: every byte of the stream, in order, with its
// absolute position (the 64 lead-in zero bytes are positions 0..63, file byte
// k is position 64 + k).
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmorat {

class ScanEngine {
  public:
    virtual ~ScanEngine() = default;
    virtual void scan(const std::uint8_t* bytes, std::size_t count, std::uint64_t position) = 0;
    // End of scan: pending runs go out.
    virtual void finish() = 0;
};

}  // namespace velmorat
