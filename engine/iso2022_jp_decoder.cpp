#include "engine/iso2022_jp_decoder.h"

namespace velmorat {
namespace {

enum Designation : int { ASCII, ROMAN, KATAKANA, JIS_X_0208, JIS_X_0212 };

constexpr EscapeSequence KNOWN[] = {
    {"(B", ASCII},      {"(J", ROMAN},       {"(I", KATAKANA},    {"$@", JIS_X_0208},
    {"$B", JIS_X_0208}, {"$(@", JIS_X_0208}, {"$(B", JIS_X_0208}, {"$(D", JIS_X_0212},
};

// A zero byte in a set other than ASCII goes to take_byte, which ends the
// designation there.
constexpr SingleByteSet ending_at_zero(SingleByteSet set) {
    set[0] = SHIFT_BYTE;
    return set;
}

// JIS X 0201: its Roman half differs from ASCII in two places; its katakana
// half has no space.
constexpr SingleByteSet ROMAN_SET =
    ending_at_zero(single_byte_set([](std::uint32_t b) -> std::uint32_t {
        return b == 0x5C ? 0x00A5 : b == 0x7E ? 0x203E : b;
    }));
constexpr SingleByteSet KATAKANA_SET =
    ending_at_zero(single_byte_set([](std::uint32_t b) -> std::uint32_t {
        return b >= 0x21 && b <= 0x5F ? 0xFF61 + (b - 0x21) : NO_CHAR;
    }));

}  // namespace

Iso2022JpDecoder::Iso2022JpDecoder(bool shift_out_katakana)
    : Iso2022Decoder("iso-2022-jp", KNOWN),
      jis_x_0208_(DoubleByteSet::of(CodedSet::jis_x_0208)),
      jis_x_0212_(DoubleByteSet::of(CodedSet::jis_x_0212)),
      shift_out_katakana_(shift_out_katakana) {}

void Iso2022JpDecoder::reset_shifts() {
    g0_ = Set::ascii;
    shifted_out_ = false;
}

const SingleByteSet* Iso2022JpDecoder::single_byte_set() const {
    if (shifted_out_) return &KATAKANA_SET;
    switch (g0_) {
        case Set::ascii:
            return &ASCII_SET;
        case Set::roman:
            return &ROMAN_SET;
        case Set::katakana:
            return &KATAKANA_SET;
        default:
            return nullptr;
    }
}

const DoubleByteSet* Iso2022JpDecoder::pair_set() const {
    // SO outranks even a two-byte designation; g0_ is kept, so SI returns to it.
    if (shifted_out_) return nullptr;
    if (g0_ == Set::jis_x_0208) return &jis_x_0208_;
    if (g0_ == Set::jis_x_0212) return &jis_x_0212_;
    return nullptr;
}

bool Iso2022JpDecoder::apply_escape(int meaning) {
    // Who designates G0 means to use it: an SO left over (a stray one in
    // binary data, say) ends here.
    shifted_out_ = false;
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
        // JIS_X_0212 is the one meaning in KNOWN without a case, so a new designation needs its
        // own case or it would land here.
        default:
            g0_ = Set::jis_x_0212;
            break;
    }
    return true;
}

void Iso2022JpDecoder::take_byte(std::uint8_t b, std::uint64_t at, CharBatch& batch) {
    if (b < 0x20) {
        // Control characters mean themselves in every set.
        drop_lead(at);
        if ((b == SO || b == SI) && shift_out_katakana_) {
            shifted_out_ = b == SO;
            return;
        }
        if (b == LF || b == 0) reset_shifts();
        emit(at, b, batch);
        return;
    }
    take_set_byte(b, at, batch);
}

}  // namespace velmorat
