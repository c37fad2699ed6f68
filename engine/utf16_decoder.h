// UTF-16 in one byte order over the whole BMP and the supplementary planes.
// One decoder reads the code units that begin at one parity of the stream
// position; text at any offset needs the pair of decoders, one per parity.
#pragma once

#include <cstdint>

#include "engine/char_batch.h"
#include "engine/stream_decoder.h"

namespace velmorat {

enum class ByteOrder { little_endian, big_endian };

class Utf16Decoder final : public StreamDecoder {
  public:
    // parity 0: units begin at even stream positions; 1: at odd ones.
    Utf16Decoder(ByteOrder order, unsigned parity);

    ByteOrder order() const { return order_; }
    unsigned parity() const { return parity_; }

    void feed(const std::uint8_t* bytes, std::size_t n, std::uint64_t position_of_first,
              CharOut& out) override;
    void reset() override;
    void add_state(StateDigest& digest) const override {
        digest.add(has_byte_);
        if (has_byte_) digest.add(byte_);
        digest.add(has_high_);
        if (!has_high_) return;
        digest.add(high_);
        digest.add(high_at_);
    }

  private:
    template <ByteOrder ORDER>
    void walk(const std::uint8_t* bytes, std::size_t n, std::uint64_t position_of_first,
              CharBatch& batch);
    // A unit that is a surrogate, or any unit while a high surrogate waits.
    void take_rare_unit(char16_t unit, std::uint64_t at, CharBatch& batch);

    ByteOrder order_;
    unsigned parity_;
    bool has_byte_ = false;  // the first byte of a unit ended the previous call
    std::uint8_t byte_ = 0;
    bool has_high_ = false;  // a high surrogate waits for its low one
    char16_t high_ = 0;
    std::uint64_t high_at_ = 0;
};

}  // namespace velmorat
