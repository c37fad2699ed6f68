// UTF-7: ASCII bytes stand for themselves, and + opens a run of modified
// base64 that carries UTF-16 units (surrogate pairs among them) until a byte
// outside base64 closes it; a - that closes it is absorbed, and +- is a +.
#pragma once

#include "engine/char_batch.h"
#include "engine/stream_decoder.h"

namespace velmorat {

class Utf7Decoder final : public StreamDecoder {
  public:
    Utf7Decoder();

    void feed(const std::uint8_t* bytes, std::size_t n, std::uint64_t position_of_first,
              CharOut& out) override;
    void finish(CharOut& out) override;
    void reset() override;
    // What a run left behind once it closed shapes nothing to come.
    void add_state(StateDigest& digest) const override {
        digest.add(started_);
        digest.add(start_);
        digest.add(shifted_);
        if (!shifted_) return;
        digest.add(run_has_data_);
        digest.add(bits_);
        digest.add(bit_count_);
        digest.add(has_high_);
        if (has_high_) {
            digest.add(high_);
            digest.add(high_first_);
        }
        digest.add(has_held_);
        if (has_held_) {
            digest.add(held_.first_byte);
            digest.add(held_.last_byte);
            digest.add(held_.code_point);
        }
    }

  private:
    void take(std::uint8_t b, std::uint64_t at, CharBatch& batch);
    void take_direct(std::uint8_t b, std::uint64_t at, CharBatch& batch);
    void take_unit(char16_t unit, std::uint64_t at, CharBatch& batch);
    void close_run(std::uint8_t b, std::uint64_t at, CharBatch& batch);
    void hold(const DecodedChar& c, CharBatch& batch);
    bool padding_is_zero() const;

    bool started_ = false;
    std::uint64_t start_ = 0;  // first byte of the next character
    bool shifted_ = false;
    bool run_has_data_ = false;  // a base64 byte since the +
    std::uint32_t bits_ = 0;     // the low bit_count_ bits are not yet in a unit
    unsigned bit_count_ = 0;
    bool has_high_ = false;  // a high surrogate waits for its low one
    char16_t high_ = 0;
    std::uint64_t high_first_ = 0;
    // The last character of a run waits until the run closes: padding bits
    // that are not zero mean the run was no UTF-7, and it is dropped then.
    bool has_held_ = false;
    DecodedChar held_{};
};

}  // namespace velmorat
