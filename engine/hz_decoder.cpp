#include "engine/hz_decoder.h"

namespace velmorat {
namespace {

constexpr std::uint8_t TILDE = '~';

}  // namespace

HzDecoder::HzDecoder()
    : StreamDecoder("hz-gb-2312"), gb_2312_(DoubleByteSet::of(CodedSet::gb_2312)) {}

void HzDecoder::reset() {
    started_ = false;
    in_gb_ = false;
    tilde_ = false;
    lead_ = 0;
}

void HzDecoder::emit(std::uint64_t at, char32_t code_point, CharBatch& batch) {
    batch.add(start_, at, code_point);
    start_ = at + 1;
}

void HzDecoder::drop(std::uint64_t at) {
    lead_ = 0;
    start_ = at + 1;
}

void HzDecoder::take_after_tilde(std::uint8_t b, std::uint64_t at, CharBatch& batch) {
    tilde_ = false;
    // ~{ and ~} set the mode in either mode: a mode left over from the bytes
    // before a text must not garble the text.
    if (b == '{' || b == '}') {
        in_gb_ = b == '{';
        return;
    }
    if (!in_gb_) {
        if (b == TILDE) {
            emit(at, TILDE, batch);
            return;
        }
        if (b == '\n') return;  // a line continues on the next
    }
    // A tilde that means nothing: it is dropped and the byte read as usual.
    start_ = at;
    take(b, at, batch);
}

void HzDecoder::take(std::uint8_t b, std::uint64_t at, CharBatch& batch) {
    if (tilde_) {
        take_after_tilde(b, at, batch);
        return;
    }
    // A tilde is an escape where a character could begin; as the second byte
    // of a pair it is a cell (row 0x36 holds one there).
    if (b == TILDE && lead_ == 0) {
        tilde_ = true;
        return;
    }
    if (b >= 0x80) {
        drop(at);
        return;
    }
    if (!in_gb_) {
        emit(at, b, batch);
        return;
    }
    if (b == '\n' || b == '\r') {
        // A line never ends inside GB text: the missing ~} is taken as read.
        in_gb_ = false;
        drop(at);
        return;
    }
    if (!DoubleByteSet::in_range(b)) {
        drop(at);
        return;
    }
    if (lead_ == 0) {
        lead_ = b;
        return;
    }
    const char32_t code_point = gb_2312_.at(lead_, b);
    lead_ = 0;
    if (code_point != 0)
        emit(at, code_point, batch);
    else
        drop(at);
}

// ASCII bytes are themselves and eight-bit bytes none, up to a tilde.
std::size_t HzDecoder::take_ascii(const std::uint8_t* bytes, std::size_t i, std::size_t n,
                                  std::uint64_t position_of_first, CharBatch& batch) {
    for (; i < n; ++i) {
        const std::uint8_t b = bytes[i];
        if (b == TILDE) break;
        const std::uint64_t at = position_of_first + i;
        batch.add_if(b < 0x80, start_, at, b);
        start_ = at + 1;
    }
    return i;
}

// GB 2312 pairs, up to a tilde where a pair would begin or a byte of no pair.
std::size_t HzDecoder::take_pairs(const std::uint8_t* bytes, std::size_t i, std::size_t n,
                                  std::uint64_t position_of_first, CharBatch& batch) {
    for (; i + 1 < n; i += 2) {
        const std::uint8_t row = bytes[i], cell = bytes[i + 1];
        if (row == TILDE || !DoubleByteSet::in_range(row) || !DoubleByteSet::in_range(cell)) break;
        const char32_t code_point = gb_2312_.at(row, cell);
        const std::uint64_t at = position_of_first + i + 1;
        batch.add_if(code_point != 0, start_, at, code_point);
        start_ = at + 1;
    }
    return i;
}

void HzDecoder::feed(const std::uint8_t* bytes, std::size_t n, std::uint64_t position_of_first,
                     CharOut& out) {
    if (!started_) {
        started_ = true;
        start_ = position_of_first;
    }
    CharBatch batch(out);
    std::size_t i = 0;
    while (i < n) {
        // Long stretches of one mode go through the loops; each byte they
        // stop at takes the whole way.
        if (!tilde_ && lead_ == 0) {
            i = in_gb_ ? take_pairs(bytes, i, n, position_of_first, batch)
                       : take_ascii(bytes, i, n, position_of_first, batch);
            if (i == n) break;
        }
        take(bytes[i], position_of_first + i, batch);
        ++i;
    }
    batch.flush();
}

}  // namespace velmorat
