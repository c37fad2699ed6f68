// ISO-2022-JP with its common extensions: ASCII (ESC ( B), JIS X 0201 Roman
// (ESC ( J) and katakana (ESC ( I), JIS X 0208 (ESC $ @, ESC $ B, ESC $ ( @,
// ESC $ ( B) and JIS X 0212 (ESC $ ( D); in the variant that defines them
// (Windows' 50222), katakana also between SO and SI. A line end and a zero
// byte end every designation and shift: a line of ISO-2022-JP ends in ASCII,
// and a zero byte is no text, so a stray shift in binary data does not turn
// the strings after it into katakana.
#pragma once

#include "engine/iso2022_decoder.h"

namespace velmorat {

class Iso2022JpDecoder final : public Iso2022Decoder<Iso2022JpDecoder> {
  public:
    // shift_out_katakana: SO and SI shift to katakana and back; otherwise
    // they are control characters like any other.
    explicit Iso2022JpDecoder(bool shift_out_katakana = true);

  private:
    friend class Iso2022Decoder<Iso2022JpDecoder>;
    enum class Set : std::uint8_t { ascii, roman, katakana, jis_x_0208, jis_x_0212 };

    const SingleByteSet* single_byte_set() const;
    const DoubleByteSet* pair_set() const;
    void take_byte(std::uint8_t b, std::uint64_t at, CharBatch& batch);
    bool apply_escape(int meaning);
    void reset_shifts();
    void add_shifts(StateDigest& digest) const {
        digest.add(static_cast<std::uint64_t>(g0_));
        digest.add(shifted_out_);
    }

    const DoubleByteSet& jis_x_0208_;
    const DoubleByteSet& jis_x_0212_;
    bool shift_out_katakana_;
    Set g0_ = Set::ascii;
    bool shifted_out_ = false;  // SO: katakana until SI
};

}  // namespace velmorat
