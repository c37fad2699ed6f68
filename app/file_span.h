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

// A digest of the file's size and of 16 blocks of 4 KiB spread over it (the
// whole of a file of up to 64 KiB): parts of a file's ranges name the file by
// it. Nothing when the file cannot be read.
std::optional<std::uint64_t> sampled_file_digest(platform::File input, std::uint64_t size);

// The digest of the first `bytes` bytes of a file; nothing when it holds
// fewer or cannot be read.
std::optional<std::uint64_t> file_head_digest(const std::string& name, std::uint64_t bytes);

// The whole of a small file; nothing when it cannot be opened or read.
std::optional<std::string> read_small_file(const std::string& name);

}  // namespace velmorat
