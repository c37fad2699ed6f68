// ISO-2022-CN: GB 2312 (ESC $ ) A) or CNS 11643 plane 1 (ESC $ ) G) in G1,
// invoked by SO and left by SI; CNS 11643 plane 2 (ESC $ * H) in G2, one
// character after each SS2 (ESC N). A line end forgets every designation.
#pragma once

#include "engine/iso2022_decoder.h"

namespace velmorat {

class Iso2022CnDecoder final : public Iso2022Decoder<Iso2022CnDecoder> {
  public:
    Iso2022CnDecoder();

  private:
    friend class Iso2022Decoder<Iso2022CnDecoder>;

    const SingleByteSet* single_byte_set() const {
        return shifted_out_ || single_shift_ ? nullptr : &ASCII_SET;
    }
    const DoubleByteSet* pair_set() const { return shifted_out_ && !single_shift_ ? g1_ : nullptr; }
    void take_byte(std::uint8_t b, std::uint64_t at, CharBatch& batch);
    bool apply_escape(int meaning);
    void interrupt(std::uint64_t at);
    void reset_shifts();
    void add_shifts(StateDigest& digest) const {
        digest.add(g1_ == nullptr ? 0 : g1_ == &gb_2312_ ? 1 : g1_ == &cns_plane_1_ ? 2 : 3);
        digest.add(g2_designated_);
        digest.add(shifted_out_);
        digest.add(single_shift_);
    }
    void cancel_single_shift(std::uint64_t at);

    const DoubleByteSet& gb_2312_;
    const DoubleByteSet& cns_plane_1_;
    const DoubleByteSet& cns_plane_2_;
    const DoubleByteSet* g1_ = nullptr;  // nullptr: nothing designated
    bool g2_designated_ = false;
    bool shifted_out_ = false;
    bool single_shift_ = false;  // the next pair is from G2
};

}  // namespace velmorat
