// HZ: ASCII text in which ~{ ... ~} holds GB 2312 pairs; ~~ is a tilde and
// ~ before a line end joins the lines.
#pragma once

#include "engine/char_batch.h"
#include "engine/double_byte_set.h"
#include "engine/stream_decoder.h"

namespace velmorat {

class HzDecoder final : public StreamDecoder {
  public:
    HzDecoder();

    void feed(const std::uint8_t* bytes, std::size_t n, std::uint64_t position_of_first,
              CharOut& out) override;
    void reset() override;
    void add_state(StateDigest& digest) const override {
        digest.add(started_);
        digest.add(in_gb_);
        digest.add(tilde_);
        digest.add(lead_);
        digest.add(start_);
    }

  private:
    void take(std::uint8_t b, std::uint64_t at, CharBatch& batch);
    std::size_t take_ascii(const std::uint8_t* bytes, std::size_t i, std::size_t n,
                           std::uint64_t position_of_first, CharBatch& batch);
    std::size_t take_pairs(const std::uint8_t* bytes, std::size_t i, std::size_t n,
                           std::uint64_t position_of_first, CharBatch& batch);
    void take_after_tilde(std::uint8_t b, std::uint64_t at, CharBatch& batch);
    void emit(std::uint64_t at, char32_t code_point, CharBatch& batch);
    void drop(std::uint64_t at);

    const DoubleByteSet& gb_2312_;
    bool started_ = false;
    bool in_gb_ = false;
    bool tilde_ = false;     // a ~ waits for the byte that says what it is
    std::uint8_t lead_ = 0;  // first byte of a pair, 0 when none
    std::uint64_t start_ = 0;
};

}  // namespace velmorat
