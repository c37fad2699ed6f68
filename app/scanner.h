// The scan of the input: the 64 lead-in zero bytes first, then the file (the
// whole of it, or its first 32 bytes when probing), read in chunks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scan_engine.h"
#include "engine/stream_position.h"
#include "platform/platform.h"

namespace velmorat {

constexpr std::size_t CHUNK_SIZE = 131072;
constexpr std::size_t PROBE_BYTES = 32;

enum class ScanEnd { complete, read_failed, stopped };

// Told, between reads, how many bytes of the file have been scanned.
class ScanProgress {
  public:
    virtual ~ScanProgress() = default;
    virtual void advanced(std::uint64_t bytes_scanned) = 0;
};

// Asked, between reads, whether the scan should end early.
class ScanStop {
  public:
    virtual ~ScanStop() = default;
    virtual bool should_stop() = 0;
};

ScanEnd scan_input(platform::File input, bool probe, ScanEngine& engine,
                   std::size_t read_size = CHUNK_SIZE, ScanStop* stop = nullptr,
                   ScanProgress* progress = nullptr);

}  // namespace velmorat
