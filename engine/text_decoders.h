// The decoders the text mode runs for a selection of records. The tables a
// complete decoder supersedes give way to it: the UTF-16 block tables to
// UTF-16LE and UTF-16BE at both alignments, the ISO 2022, HZ and UTF-7
// tables (which keep no shift state) to the stateful decoders.
#pragma once

#include <memory>
#include <vector>

#include "engine/stream_decoder.h"

namespace velmorat {

struct TextDecoder {
    int encoding;  // as encoding_names.h numbers them
    std::unique_ptr<StreamDecoder> decoder;
};

// In the order of the records (a decoder that supersedes several tables in
// the place of the first), each encoding once.
std::vector<TextDecoder> text_decoders(const std::vector<int>& records);

}  // namespace velmorat
