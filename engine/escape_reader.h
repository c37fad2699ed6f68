// The bytes after an ESC, read one at a time (an escape sequence may span
// feed() calls) and matched against the sequences a decoder knows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/state_digest.h"

namespace velmorat {

struct EscapeSequence {
    std::string_view after_escape;  // e.g. "$B" for ESC $ B; at most three bytes
    int meaning;                    // the decoder's own code for it
};

class EscapeReader {
  public:
    enum class Result { incomplete, known, unknown };

    explicit EscapeReader(std::span<const EscapeSequence> known) : known_(known) {}

    void begin(std::uint64_t escape_position) {
        active_ = true;
        count_ = 0;
        escape_position_ = escape_position;
    }
    bool active() const { return active_; }
    void cancel() { active_ = false; }
    std::uint64_t escape_position() const { return escape_position_; }

    // Takes the next byte. On `known` the sequence's meaning is set; on
    // `unknown` the byte is not taken: taken() holds the bytes read after the
    // ESC before it (none of them an ESC, since no sequence has one there).
    Result add(std::uint8_t b, int& meaning) {
        bool longer_possible = false;
        for (const EscapeSequence& s : known_) {
            const std::string_view tail = s.after_escape;
            if (tail.size() <= count_ || static_cast<std::uint8_t>(tail[count_]) != b) continue;
            bool prefix = true;
            for (std::size_t i = 0; i < count_ && prefix; ++i)
                prefix = static_cast<std::uint8_t>(tail[i]) == bytes_[i];
            if (!prefix) continue;
            if (tail.size() == count_ + 1) {
                active_ = false;
                meaning = s.meaning;
                return Result::known;
            }
            longer_possible = true;
        }
        if (!longer_possible) {
            active_ = false;
            return Result::unknown;
        }
        bytes_[count_++] = b;
        return Result::incomplete;
    }

    std::span<const std::uint8_t> taken() const { return {bytes_.data(), count_}; }

    void add_state(StateDigest& digest) const {
        digest.add(active_);
        if (!active_) return;
        digest.add(escape_position_);
        digest.add(count_);
        for (std::size_t i = 0; i < count_; ++i) digest.add(bytes_[i]);
    }

  private:
    std::span<const EscapeSequence> known_;
    std::array<std::uint8_t, 3> bytes_{};
    std::size_t count_ = 0;
    bool active_ = false;
    std::uint64_t escape_position_ = 0;
};

}  // namespace velmorat
