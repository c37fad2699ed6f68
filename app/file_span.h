// Reading a stretch of the input file into an engine, at the stream
// positions its bytes have in the whole file's scan.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/scanner.h"
#include "engine/scan_engine.h"
#include "platform/platform.h"

namespace velmorat {

// Scans file bytes [from, to) (offsets), the lead-in first when `from` is 0.
// False when the file cannot be read there.
bool scan_file_span(platform::File input, std::uint64_t from, std::uint64_t to, ScanEngine& engine,
                    ScanStop* stop = nullptr);

// Scans stream positions [from, to), the lead-in included: from is 0 or past
// the lead-in. False when the file cannot be read there.
bool scan_stream_span(platform::File input, std::uint64_t from, std::uint64_t to,
                      ScanEngine& engine, ScanStop* stop = nullptr);

// The whole of a small file; nothing when it cannot be opened or read.
std::optional<std::string> read_small_file(const std::string& name);

}  // namespace velmorat
