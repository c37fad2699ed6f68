// A decoder that reads a stream in pieces and keeps its state between them:
// the decoders of the text mode that no table can express (shift states,
// surrogate pairs, both alignments of UTF-16).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/decoded_char.h"
#include "engine/state_digest.h"

namespace velmorat {

class StreamDecoder {
  public:
    explicit StreamDecoder(std::string_view name) : name_(name) {}
    virtual ~StreamDecoder() = default;

    // The short name users know the encoding by.
    std::string_view name() const { return name_; }

    // Decodes n bytes whose first is at stream position position_of_first and
    // which continue the bytes of the previous call (a character, a shift or
    // an escape may span calls, split anywhere). The characters completed go
    // to out in stream order before feed returns.
    virtual void feed(const std::uint8_t* bytes, std::size_t n, std::uint64_t position_of_first,
                      CharOut& out) = 0;

    // The stream has ended: hands over any character held back to check what
    // follows it, then returns to the state of a new stream.
    virtual void finish(CharOut& out) {
        (void)out;
        reset();
    }

    // For a decoder that reads every byte alone (and keeps no state): byte b
    // is the character map[b], none where that is 0. nullptr for the others.
    virtual const std::uint16_t* byte_map() const { return nullptr; }

    // The state of a new stream; whatever is pending is dropped.
    virtual void reset() = 0;

    // Adds everything that shapes what the next bytes decode to: a scan
    // started elsewhere is in the same state when it adds the same.
    virtual void add_state(StateDigest& digest) const = 0;

  private:
    std::string_view name_;
};

}  // namespace velmorat
