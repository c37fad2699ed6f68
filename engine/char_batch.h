// Characters gathered on the stack and handed to a CharOut in batches, so a
// decoder pays one virtual call per batch rather than per character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/decoded_char.h"

namespace velmorat {

class CharBatch {
  public:
    explicit CharBatch(CharOut& out) : out_(out) {}
    CharBatch(const CharBatch&) = delete;
    CharBatch& operator=(const CharBatch&) = delete;

    void add(std::uint64_t first_byte, std::uint64_t last_byte, char32_t code_point) {
        chars_[count_++] = DecodedChar{first_byte, last_byte, code_point};
        if (count_ == CAPACITY) flush();
    }
    void add(const DecodedChar& c) { add(c.first_byte, c.last_byte, c.code_point); }
    // The same, kept only if `keep`: without a branch, for bytes that are
    // characters or not at random.
    void add_if(bool keep, std::uint64_t first_byte, std::uint64_t last_byte, char32_t code_point) {
        chars_[count_] = DecodedChar{first_byte, last_byte, code_point};
        count_ += keep ? 1 : 0;
        if (count_ == CAPACITY) flush();
    }

    // Every decoder calls this before feed() returns.
    void flush() {
        if (count_ == 0) return;
        out_.take(chars_.data(), count_);
        count_ = 0;
    }

  private:
    static constexpr std::size_t CAPACITY = 256;
    CharOut& out_;
    std::size_t count_ = 0;
    std::array<DecodedChar, CAPACITY> chars_;  // left uninitialised: filled before use
};

}  // namespace velmorat
