/*
 * Reads UTF-7 one byte at a time, switching between direct ASCII and base64 runs. In a run, take
 * gathers six bits per byte, take_unit turns each 16 into a unit and joins surrogates, and hold
 * delays the newest character until close_run or finish has checked the padding. All of this state
 * outlives a call, so input may be split anywhere. start_ marks where the next character's bytes
 * begin, which lets a character cover the + before it.
 */
#include "engine/utf7_decoder.h"

#include <array>

namespace velmorat {
namespace {

constexpr std::array<std::int8_t, 256> base64_values() {
    std::array<std::int8_t, 256> v{};
    for (auto& x : v) x = -1;
    for (int i = 0; i < 26; ++i) {
        v['A' + i] = static_cast<std::int8_t>(i);
        v['a' + i] = static_cast<std::int8_t>(26 + i);
    }
    for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<std::int8_t>(52 + i);
    // Inside a run + is a base64 digit, so a second + there does not open a new run.
    v['+'] = 62;
    v['/'] = 63;
    return v;
}

constexpr std::array<std::int8_t, 256> BASE64 = base64_values();

bool is_high(char16_t u) { return (u & 0xFC00) == 0xD800; }
bool is_low(char16_t u) { return (u & 0xFC00) == 0xDC00; }

}  // namespace

Utf7Decoder::Utf7Decoder() : StreamDecoder("utf-7") {}

void Utf7Decoder::reset() {
    started_ = false;
    shifted_ = false;
    has_high_ = false;
    has_held_ = false;
}

void Utf7Decoder::finish(CharOut& out) {
    if (shifted_) {
        // The stream ends the run as a closing byte would.
        CharBatch batch(out);
        // The held character is given out on the same terms as in close_run; a + that ends the
        // stream yields nothing.
        if (has_held_ && run_has_data_ && padding_is_zero()) batch.add(held_);
        batch.flush();
    }
    reset();
}

// What is left after the last unit: fewer than six bits, all zero.
bool Utf7Decoder::padding_is_zero() const {
    // +AGE- carries 18 bits: 16 make the unit 0x0061 and the two left are zero. Six or more left
    // over would mean a base64 byte that no unit needed.
    return bit_count_ < 6 && (bits_ & ((1u << bit_count_) - 1)) == 0;
}

void Utf7Decoder::hold(const DecodedChar& c, CharBatch& batch) {
    // A further character proves that the held one was not the run's last, so it no longer depends
    // on the padding.
    if (has_held_) batch.add(held_);
    held_ = c;
    has_held_ = true;
}

void Utf7Decoder::take_unit(char16_t unit, std::uint64_t at, CharBatch& batch) {
    const std::uint64_t first = start_;
    // Moved on before the unit is judged, so the bytes of a dropped surrogate do not count towards
    // the next character.
    start_ = at + 1;
    if (has_high_) {
        has_high_ = false;
        if (is_low(unit)) {
            const char32_t cp = 0x10000 + ((char32_t{high_} - 0xD800) << 10) + (unit - 0xDC00u);
            hold({high_first_, at, cp}, batch);
            return;
        }
        // The high surrogate stood alone; its bytes are none.
    }
    if (is_high(unit)) {
        has_high_ = true;
        high_ = unit;
        high_first_ = first;
        return;
    }
    if (is_low(unit)) return;
    hold({first, at, unit}, batch);
}

void Utf7Decoder::take_direct(std::uint8_t b, std::uint64_t at, CharBatch& batch) {
    if (b == '+') {
        // start_ stays on the +, which makes it the first byte of the run's first character.
        shifted_ = true;
        run_has_data_ = false;
        bits_ = 0;
        bit_count_ = 0;
        return;
    }
    if (b >= 0x80) {
        start_ = at + 1;
        return;
    }
    batch.add(start_, at, b);
    start_ = at + 1;
}

// A byte outside base64 closes the run.
void Utf7Decoder::close_run(std::uint8_t b, std::uint64_t at, CharBatch& batch) {
    shifted_ = false;
    if (!run_has_data_) {
        if (b == '-') {
            // The + of +- covers both bytes.
            batch.add(start_, at, '+');
            start_ = at + 1;
            return;
        }
        start_ = at;  // a + that opened nothing
        take_direct(b, at, batch);
        return;
    }
    // A high surrogate still waiting is dropped; its bytes already lie
    // between the last character and the next.
    has_high_ = false;
    const bool padding_ok = padding_is_zero();
    if (padding_ok) {
        if (has_held_) batch.add(held_);
        has_held_ = false;
        // In +AGE-b from position 0, a covers bytes 0 to 3 and b covers 4 and 5.
        if (b == '-') return;  // absorbed: it belongs to the next character
        take_direct(b, at, batch);
        return;
    }
    // Bad padding costs the held character alone; those before it have already gone to the batch.
    // Moving start_ below keeps the dropped bytes out of the next character.
    has_held_ = false;
    if (b == '-') {
        start_ = at + 1;
        return;
    }
    start_ = at;
    take_direct(b, at, batch);
}

void Utf7Decoder::take(std::uint8_t b, std::uint64_t at, CharBatch& batch) {
    if (!shifted_) {
        take_direct(b, at, batch);
        return;
    }
    const std::int8_t value = BASE64[b];
    if (value < 0) {
        close_run(b, at, batch);
        return;
    }
    run_has_data_ = true;
    // At most 15 bits remain from earlier bytes, so no more than 21 are in use after the shift.
    bits_ = bits_ << 6 | static_cast<std::uint32_t>(value);
    bit_count_ += 6;
    if (bit_count_ >= 16) {
        bit_count_ -= 16;
        const auto unit = static_cast<char16_t>(bits_ >> bit_count_);
        bits_ &= (1u << bit_count_) - 1;
        take_unit(unit, at, batch);
    }
}

void Utf7Decoder::feed(const std::uint8_t* bytes, std::size_t n, std::uint64_t position_of_first,
                       CharOut& out) {
    if (!started_) {
        started_ = true;
        // reset leaves start_ as it was, so the first feed of a stream has to set it.
        start_ = position_of_first;
    }
    CharBatch batch(out);
    for (std::size_t i = 0; i < n; ++i) {
        if (!shifted_) {
            // Direct characters up to a +, eight-bit bytes dropped.
            for (; i < n && bytes[i] != '+'; ++i) {
                const std::uint64_t at = position_of_first + i;
                // Does for a whole stretch what take_direct does for one byte: start_ moves past
                // dropped bytes as well.
                batch.add_if(bytes[i] < 0x80, start_, at, bytes[i]);
                start_ = at + 1;
            }
            if (i == n) break;
        }
        take(bytes[i], position_of_first + i, batch);
    }
    batch.flush();
}

}  // namespace velmorat
