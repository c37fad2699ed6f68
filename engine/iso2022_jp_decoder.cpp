#include "engine/iso2022_jp_decoder.h"

namespace velmorat {
namespace {

enum Designation : int { ASCII, ROMAN, KATAKANA, JIS_X_0208, JIS_X_0212 };

constexpr EscapeSequence KNOWN[] = {
    {"(B", ASCII},      {"(J", ROMAN},       {"(I", KATAKANA},    {"$@", JIS_X_0208},
    {"$B", JIS_X_0208}, {"$(@", JIS_X_0208}, {"$(B", JIS_X_0208}, {"$(D", JIS_X_0212},
};

}  // namespace

Iso2022JpDecoder::Iso2022JpDecoder()
    : Iso2022Decoder("iso-2022-jp", KNOWN),
      jis_x_0208_(DoubleByteSet::of(CodedSet::jis_x_0208)),
      jis_x_0212_(DoubleByteSet::of(CodedSet::jis_x_0212)) {}

void Iso2022JpDecoder::reset_shifts() {
    g0_ = Set::ascii;
    shifted_out_ = false;
}

bool Iso2022JpDecoder::apply_escape(int meaning) {
    switch (meaning) {
        case ASCII:
            g0_ = Set::ascii;
            break;
        case ROMAN:
            g0_ = Set::roman;
            break;
        case KATAKANA:
            g0_ = Set::katakana;
            break;
        case JIS_X_0208:
            g0_ = Set::jis_x_0208;
            break;
        default:
            g0_ = Set::jis_x_0212;
            break;
    }
    return true;
}

void Iso2022JpDecoder::take_byte(std::uint8_t b, std::uint64_t at, CharBatch& batch) {
    if (b >= 0x80) {
        drop(at);
        return;
    }
    if (b < 0x20) {
        // Control characters mean themselves in every set.
        drop_lead(at);
        if (b == SO || b == SI) {
            shifted_out_ = b == SO;
            return;
        }
        if (b == LF) shifted_out_ = false;
        emit(at, b, batch);
        return;
    }
    switch (shifted_out_ ? Set::katakana : g0_) {
        case Set::ascii:
            emit(at, b, batch);
            return;
        case Set::roman:
            emit(at, b == 0x5C ? U'\u00A5' : b == 0x7E ? U'\u203E' : char32_t{b}, batch);
            return;
        case Set::katakana:
            if (b >= 0x21 && b <= 0x5F)
                emit(at, 0xFF61 + (b - 0x21u), batch);
            else
                drop(at);
            return;
        case Set::jis_x_0208:
        case Set::jis_x_0212:
            if (DoubleByteSet::in_range(b))
                take_pair_byte(b, at, g0_ == Set::jis_x_0208 ? jis_x_0208_ : jis_x_0212_, batch);
            else
                drop(at);
            return;
    }
}

}  // namespace velmorat
