// ISO-2022-KR: KS X 1001 designated to G1 (ESC $ ) C), invoked by SO and
// left by SI or at a line end.
#pragma once

#include "engine/iso2022_decoder.h"

namespace velmorat {

class Iso2022KrDecoder final : public Iso2022Decoder<Iso2022KrDecoder> {
  public:
    Iso2022KrDecoder();

  private:
    friend class Iso2022Decoder<Iso2022KrDecoder>;

    const SingleByteSet* single_byte_set() const { return shifted_out_ ? nullptr : &ASCII_SET; }
    const DoubleByteSet* pair_set() const { return shifted_out_ ? &ks_x_1001_ : nullptr; }
    void take_byte(std::uint8_t b, std::uint64_t at, CharBatch& batch);
    bool apply_escape(int meaning);
    void reset_shifts();
    void add_shifts(StateDigest& digest) const {
        digest.add(designated_);
        digest.add(shifted_out_);
    }

    const DoubleByteSet& ks_x_1001_;
    bool designated_ = false;  // the designation holds for the rest of the text
    bool shifted_out_ = false;
};

}  // namespace velmorat
