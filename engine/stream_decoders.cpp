/*
 * Builds a new set of stateful decoders on each call and passes their ownership to the caller, so
 * two calls never share a decoder.
 */
#include "engine/stream_decoders.h"

#include "engine/hz_decoder.h"
#include "engine/iso2022_cn_decoder.h"
#include "engine/iso2022_jp_decoder.h"
#include "engine/iso2022_kr_decoder.h"
#include "engine/utf16_decoder.h"
#include "engine/utf7_decoder.h"

namespace velmorat {

std::vector<std::unique_ptr<StreamDecoder>> make_stream_decoders() {
    std::vector<std::unique_ptr<StreamDecoder>> decoders;
    // Byte order is the outer loop, which puts both alignments of one order side by side, little
    // endian first.
    for (ByteOrder order : {ByteOrder::little_endian, ByteOrder::big_endian})
        for (unsigned parity : {0u, 1u})
            decoders.push_back(std::make_unique<Utf16Decoder>(order, parity));
    decoders.push_back(std::make_unique<Iso2022JpDecoder>());
    decoders.push_back(std::make_unique<Iso2022KrDecoder>());
    decoders.push_back(std::make_unique<Iso2022CnDecoder>());
    decoders.push_back(std::make_unique<HzDecoder>());
    decoders.push_back(std::make_unique<Utf7Decoder>());
    return decoders;
}

}  // namespace velmorat
