/*
 * Keeps the designations and shifts that tell the shared base which set the next byte belongs to,
 * and handles the bytes the base leaves over. Designating a set does not switch to it from ASCII:
 * SO turns to G1, and ESC N borrows plane 2 for one pair. shifted_out_ is set only while g1_ is
 * not null, and a line feed clears both.
 */
#include "engine/iso2022_cn_decoder.h"

namespace velmorat {
namespace {

enum Meaning : int { GB_2312_TO_G1, CNS_PLANE_1_TO_G1, CNS_PLANE_2_TO_G2, SINGLE_SHIFT_2 };

constexpr EscapeSequence KNOWN[] = {
    {"$)A", GB_2312_TO_G1},
    {"$)G", CNS_PLANE_1_TO_G1},
    {"$*H", CNS_PLANE_2_TO_G2},
    {"N", SINGLE_SHIFT_2},
};

}  // namespace

Iso2022CnDecoder::Iso2022CnDecoder()
    : Iso2022Decoder("x-cp50227", KNOWN),
      gb_2312_(DoubleByteSet::of(CodedSet::gb_2312)),
      cns_plane_1_(DoubleByteSet::of(CodedSet::cns_11643_plane_1)),
      cns_plane_2_(DoubleByteSet::of(CodedSet::cns_11643_plane_2)) {}

void Iso2022CnDecoder::reset_shifts() {
    g1_ = nullptr;
    g2_designated_ = false;
    shifted_out_ = false;
    single_shift_ = false;
}

bool Iso2022CnDecoder::apply_escape(int meaning) {
    switch (meaning) {
        case GB_2312_TO_G1:
            g1_ = &gb_2312_;
            return true;
        case CNS_PLANE_1_TO_G1:
            g1_ = &cns_plane_1_;
            return true;
        case CNS_PLANE_2_TO_G2:
            g2_designated_ = true;
            return true;
        default:
            // Without plane 2 designated, false makes the base drop the ESC, reset the shifts and
            // read N again as a letter.
            if (!g2_designated_) return false;
            single_shift_ = true;
            return true;
    }
}

// The single shift and its half-read pair are none; the byte at `at` is
// still to come.
void Iso2022CnDecoder::cancel_single_shift(std::uint64_t at) {
    single_shift_ = false;
    lead_ = 0;
    start_ = at;
}

void Iso2022CnDecoder::interrupt(std::uint64_t at) {
    // A single shift is cancelled even before its first byte has come, when lead_ is still 0 and
    // drop_lead would do nothing.
    if (single_shift_)
        cancel_single_shift(at);
    else
        drop_lead(at);
}

void Iso2022CnDecoder::take_byte(std::uint8_t b, std::uint64_t at, CharBatch& batch) {
    if (single_shift_) {
        if (DoubleByteSet::in_range(b)) {
            // A lead_ already set makes this the second byte, so the shift ends here whether or
            // not the pair maps to a character.
            if (lead_ != 0) single_shift_ = false;
            take_pair_byte(b, at, cns_plane_2_, batch);
            return;
        }
        cancel_single_shift(at);
        take(b, at, batch);  // as the shift state without the single shift has it
        return;
    }
    if (b < 0x20) {
        drop_lead(at);
        if (b == SO) {
            if (g1_ != nullptr)
                shifted_out_ = true;
            else
                drop(at);
            return;
        }
        if (b == SI) {
            shifted_out_ = false;
            return;
        }
        // The line feed is still a character itself, so it goes on to emit.
        if (b == LF) {
            g1_ = nullptr;
            g2_designated_ = false;
            shifted_out_ = false;
        }
        emit(at, b, batch);
        return;
    }
    take_set_byte(b, at, batch);
}

}  // namespace velmorat
