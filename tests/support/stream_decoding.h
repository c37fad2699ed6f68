// Running a stream decoder over bytes in pieces, and reading what it gave.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stream_decoder.h"

namespace velmorat::test {

using Char = velmorat::DecodedChar;

class CollectedChars final : public CharOut {
  public:
    void take(const Char* chars, std::size_t count) override {
        all.insert(all.end(), chars, chars + count);
    }
    std::vector<Char> all;
};

// "1b2442..." -> bytes
inline std::vector<std::uint8_t> from_hex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    return bytes;
}

inline std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

// Feeds the bytes cut at the given offsets (ascending), the first at stream
// position `base`, then ends the stream.
inline std::vector<Char> decode_in_pieces(StreamDecoder& decoder,
                                          const std::vector<std::uint8_t>& bytes,
                                          const std::vector<std::size_t>& cuts,
                                          std::uint64_t base = 0) {
    decoder.reset();
    CollectedChars out;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const std::size_t to = i < cuts.size() ? cuts[i] : bytes.size();
        decoder.feed(bytes.data() + from, to - from, base + from, out);
        from = to;
    }
    decoder.finish(out);
    return out.all;
}

inline std::vector<Char> decode(StreamDecoder& decoder, const std::vector<std::uint8_t>& bytes,
                                std::uint64_t base = 0) {
    return decode_in_pieces(decoder, bytes, {}, base);
}

// The texts of the stretches of adjacent characters, in order.
inline std::vector<std::u32string> runs_of(const std::vector<Char>& chars) {
    std::vector<std::u32string> runs;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i == 0 || chars[i].first_byte != chars[i - 1].last_byte + 1) runs.emplace_back();
        runs.back().push_back(chars[i].code_point);
    }
    return runs;
}

// For messages: the code points as U+XXXX.
inline std::string describe(const std::u32string& text) {
    std::string out;
    char buf[16];
    for (char32_t c : text) {
        std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

}  // namespace velmorat::test
