// What the ISO 2022 decoders share: seven-bit bytes, escape sequences read
// across calls, pairs of a 94 x 94 set, and the bookkeeping of the bytes a
// character covers. Each decoder supplies its shift states (CRTP, so the
// per-byte calls stay direct):
//   void take_byte(std::uint8_t b, std::uint64_t at, CharBatch&)  any byte but ESC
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
        for (std::size_t i = 0; i < n; ++i) take(bytes[i], position_of_first + i, batch);
        batch.flush();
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
    void interrupt(std::uint64_t at) { drop_lead(at); }

    std::uint8_t lead_ = 0;  // first byte of a pair, 0 when none
    std::uint64_t start_ = 0;

  private:
    Derived& self() { return static_cast<Derived&>(*this); }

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
        self().take_byte(b, at, batch);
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
