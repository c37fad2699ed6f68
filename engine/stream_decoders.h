// The decoders the text mode runs beside the tables, each one fresh.
#pragma once

#include <memory>
#include <vector>

#include "engine/stream_decoder.h"

namespace velmorat {

// UTF-16LE at even and odd positions, UTF-16BE at even and odd positions,
// ISO-2022-JP, ISO-2022-KR, ISO-2022-CN, HZ, UTF-7.
std::vector<std::unique_ptr<StreamDecoder>> make_stream_decoders();

}  // namespace velmorat
