// What the ISO 2022 decoders share: seven-bit bytes, escape sequences read
// across calls, single-byte sets as tables, pairs of a 94 x 94 set, and the
// bookkeeping of the bytes a character covers. Each decoder supplies its
// shift states (CRTP, so the per-byte calls stay direct):
//   const SingleByteSet* single_byte_set() const  the set invoked now, if single-byte
//   const DoubleByteSet* pair_set() const    the 94 x 94 set invoked now, if any
//   void take_byte(std::uint8_t b, std::uint64_t at, CharBatch&)
//       a byte the tables leave to it: ESC, SO, SI, LF; any byte in a pair set
//   bool apply_escape(int meaning)    a known sequence; false refuses it here
//   void interrupt(std::uint64_t at)  an ESC arrived: drop what is half read
//   void reset_shifts()               the designations and shifts of a new stream
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/char_batch.h"
#include "engine/double_byte_set.h"
#include "engine/escape_reader.h"
#include "engine/stream_decoder.h"

namespace velmorat {

constexpr std::uint8_t ESC = 0x1B, SO = 0x0E, SI = 0x0F, LF = 0x0A;

// What each byte means while a single-byte set is invoked: a code point, or
// one of the two marks.
using SingleByteSet = std::array<std::uint32_t, 256>;
constexpr std::uint32_t NO_CHAR = 0xFFFFFFFE;     // dropped
constexpr std::uint32_t SHIFT_BYTE = 0xFFFFFFFF;  // left to the decoder's take_byte

// Control characters mean themselves in every set; ESC, SO, SI and LF change
// the state; eight-bit bytes are none. `graphic` gives 0x20..0x7F.
template <class Graphic>
constexpr SingleByteSet single_byte_set(Graphic graphic) {
    SingleByteSet set{};
    for (std::uint32_t b = 0; b < 256; ++b)
        set[b] = b >= 0x80 ? NO_CHAR : b >= 0x20 ? graphic(b) : b;
    for (std::uint8_t b : {ESC, SO, SI, LF}) set[b] = SHIFT_BYTE;
    return set;
}

constexpr SingleByteSet ASCII_SET = single_byte_set([](std::uint32_t b) { return b; });

template <class Derived>
class Iso2022Decoder : public StreamDecoder {
  public:
    void feed(const std::uint8_t* bytes, std::size_t n, std::uint64_t position_of_first,
              CharOut& out) final {
        if (!started_) {
            started_ = true;
            start_ = position_of_first;
        }
        CharBatch batch(out);
        std::size_t i = 0;
        while (i < n) {
            // Long stretches of one state go through the loops; each byte
            // they stop at takes the whole way.
            if (lead_ == 0 && !escape_.active()) {
                if (const SingleByteSet* set = self().single_byte_set())
                    i = take_single(bytes, i, n, position_of_first, *set, batch);
                else if (const DoubleByteSet* set = self().pair_set())
                    i = take_pairs(bytes, i, n, position_of_first, *set, batch);
                if (i == n) break;
            }
            take(bytes[i], position_of_first + i, batch);
            ++i;
        }
        batch.flush();
    }

    void add_state(StateDigest& digest) const final {
        digest.add(started_);
        digest.add(lead_);
        digest.add(start_);
        escape_.add_state(digest);
        self().add_shifts(digest);
    }
    void reset() final {
        started_ = false;
        lead_ = 0;
        escape_.cancel();
        self().reset_shifts();
    }

  protected:
    Iso2022Decoder(std::string_view name, std::span<const EscapeSequence> known)
        : StreamDecoder(name), escape_(known) {}

    // The byte at `at` ends a character that began at start_.
    void emit(std::uint64_t at, char32_t code_point, CharBatch& batch) {
        batch.add(start_, at, code_point);
        start_ = at + 1;
    }
    // The byte at `at`, and all read since the last character, are none.
    void drop(std::uint64_t at) {
        lead_ = 0;
        start_ = at + 1;
    }
    // A pending first byte of a pair is none; the byte at `at` is still to come.
    void drop_lead(std::uint64_t at) {
        if (lead_ == 0) return;
        lead_ = 0;
        start_ = at;
    }
    void take_pair_byte(std::uint8_t b, std::uint64_t at, const DoubleByteSet& set,
                        CharBatch& batch) {
        if (lead_ == 0) {
            lead_ = b;
            return;
        }
        const char32_t code_point = set.at(lead_, b);
        lead_ = 0;
        if (code_point != 0)
            emit(at, code_point, batch);
        else
            drop(at);
    }
    // A byte that is no control: half of a pair of the set invoked now, or
    // dropped where none is or the byte is no pair byte.
    void take_set_byte(std::uint8_t b, std::uint64_t at, CharBatch& batch) {
        const DoubleByteSet* set = self().pair_set();
        if (set == nullptr || !DoubleByteSet::in_range(b)) {
            drop(at);
            return;
        }
        take_pair_byte(b, at, *set, batch);
    }
    void interrupt(std::uint64_t at) { drop_lead(at); }

    std::uint8_t lead_ = 0;  // first byte of a pair, 0 when none
    std::uint64_t start_ = 0;

    // One byte the whole way: escapes, the single-byte set, then take_byte.
    void take(std::uint8_t b, std::uint64_t at, CharBatch& batch) {
        if (escape_.active()) {
            int meaning = 0;
            const EscapeReader::Result r = escape_.add(b, meaning);
            if (r == EscapeReader::Result::incomplete) return;
            if (r == EscapeReader::Result::known && self().apply_escape(meaning)) return;
            refuse_escape(b, at, batch);
            return;
        }
        if (b == ESC) {
            self().interrupt(at);
            escape_.begin(at);
            return;
        }
        if (const SingleByteSet* set = self().single_byte_set()) {
            const std::uint32_t v = (*set)[b];
            if (v == NO_CHAR) {
                drop(at);
                return;
            }
            if (v != SHIFT_BYTE) {
                emit(at, v, batch);
                return;
            }
        }
        self().take_byte(b, at, batch);
    }

  private:
    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }

    // Bytes of the single-byte set, up to one that changes the state.
    std::size_t take_single(const std::uint8_t* bytes, std::size_t i, std::size_t n,
                            std::uint64_t position_of_first, const SingleByteSet& set,
                            CharBatch& batch) {
        for (; i < n; ++i) {
            const std::uint32_t v = set[bytes[i]];
            if (v == SHIFT_BYTE) break;
            const std::uint64_t at = position_of_first + i;
            batch.add_if(v != NO_CHAR, start_, at, v);
            start_ = at + 1;
        }
        return i;
    }

    // Pairs of the set, up to a byte that belongs to no pair.
    std::size_t take_pairs(const std::uint8_t* bytes, std::size_t i, std::size_t n,
                           std::uint64_t position_of_first, const DoubleByteSet& set,
                           CharBatch& batch) {
        for (; i + 1 < n; i += 2) {
            const std::uint8_t row = bytes[i], cell = bytes[i + 1];
            if (!DoubleByteSet::in_range(row) || !DoubleByteSet::in_range(cell)) break;
            const char32_t code_point = set.at(row, cell);
            const std::uint64_t at = position_of_first + i + 1;
            batch.add_if(code_point != 0, start_, at, code_point);
            start_ = at + 1;
        }
        return i;
    }

    // An escape sequence not known here: its ESC is dropped, the shift state
    // starts afresh (the sequence may have meant any set), and the bytes after
    // the ESC are read again as text.
    void refuse_escape(std::uint8_t b, std::uint64_t at, CharBatch& batch) {
        const std::uint64_t escape_at = escape_.escape_position();
        const std::span<const std::uint8_t> taken = escape_.taken();
        std::array<std::uint8_t, 3> again{};
        const std::size_t count = taken.size();
        for (std::size_t i = 0; i < count; ++i) again[i] = taken[i];
        escape_.cancel();
        lead_ = 0;
        start_ = escape_at + 1;
        self().reset_shifts();
        for (std::size_t i = 0; i < count; ++i) take(again[i], escape_at + 1 + i, batch);
        take(b, at, batch);
    }

    bool started_ = false;
    EscapeReader escape_;
};

}  // namespace velmorat
