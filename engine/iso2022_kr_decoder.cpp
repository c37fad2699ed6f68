/*
 * Keeps the shift state of ISO-2022-KR text. The one known escape only sets designated_; ASCII
 * goes on until an SO, which then selects KS X 1001 pairs until SI or a line feed. An SO before
 * the designation is dropped and shifts nothing.
 */
#include "engine/iso2022_kr_decoder.h"

namespace velmorat {
namespace {

constexpr int KS_X_1001_TO_G1 = 0;
constexpr EscapeSequence KNOWN[] = {{"$)C", KS_X_1001_TO_G1}};

}  // namespace

Iso2022KrDecoder::Iso2022KrDecoder()
    : Iso2022Decoder("iso-2022-kr", KNOWN), ks_x_1001_(DoubleByteSet::of(CodedSet::ks_x_1001)) {}

void Iso2022KrDecoder::reset_shifts() {
    designated_ = false;
    shifted_out_ = false;
}

bool Iso2022KrDecoder::apply_escape(int) {
    designated_ = true;
    return true;
}

void Iso2022KrDecoder::take_byte(std::uint8_t b, std::uint64_t at, CharBatch& batch) {
    if (b < 0x20) {
        drop_lead(at);
        if (b == SO) {
            if (designated_)
                shifted_out_ = true;
            else
                drop(at);  // nothing to shift to
            return;
        }
        if (b == SI) {
            shifted_out_ = false;
            return;
        }
        // designated_ stays set, so the next line needs only an SO.
        if (b == LF) shifted_out_ = false;
        emit(at, b, batch);
        return;
    }
    take_set_byte(b, at, batch);
}

}  // namespace velmorat
