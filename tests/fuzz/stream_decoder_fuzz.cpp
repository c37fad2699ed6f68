// Every stream decoder on arbitrary bytes, read whole and in pieces: the
// first eight bytes choose the stream position of the input (either parity)
// and where it is cut. The characters must not depend on the cuts, must lie
// inside the input in rising order, and must be Unicode scalar values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/stream_decoders.h"

namespace velmorat {
namespace {

class Collected final : public CharOut {
  public:
    void take(const DecodedChar* chars, std::size_t count) override {
        all.insert(all.end(), chars, chars + count);
    }
    std::vector<DecodedChar> all;
};

std::vector<DecodedChar> decode(StreamDecoder& decoder, const std::uint8_t* data, std::size_t size,
                                std::uint64_t base, const std::vector<std::size_t>& cuts) {
    decoder.reset();
    Collected out;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const std::size_t to = i < cuts.size() ? cuts[i] : size;
        decoder.feed(data + from, to - from, base + from, out);
        from = to;
    }
    decoder.finish(out);
    return out.all;
}

void check_positions(const std::vector<DecodedChar>& chars, std::uint64_t base, std::size_t size) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const DecodedChar& c = chars[i];
        if (c.first_byte < base || c.last_byte < c.first_byte || c.last_byte >= base + size)
            std::abort();
        if (i > 0 && c.first_byte <= chars[i - 1].last_byte) std::abort();
        if (c.code_point > 0x10FFFF || (c.code_point >= 0xD800 && c.code_point <= 0xDFFF))
            std::abort();
    }
}

}  // namespace
}  // namespace velmorat

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmorat;
    if (size < 8) return 0;
    std::uint64_t seed;
    std::memcpy(&seed, data, sizeof seed);
    data += 8;
    size -= 8;
    const std::uint64_t base = seed >> 40;  // any parity, and far from 0 at times

    // Cuts from the seed: most pieces short, some empty, a few long.
    std::vector<std::size_t> cuts;
    std::uint64_t x = seed | 1;
    for (std::size_t at = 0;;) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const std::size_t step = (x & 3) == 0   ? 0
                                 : (x & 3) == 1 ? 1 + (x >> 8) % 1024
                                                : 1 + (x >> 8) % 8;
        at += step;
        if (at >= size) break;
        cuts.push_back(at);
    }

    static const std::vector<std::unique_ptr<StreamDecoder>> decoders = make_stream_decoders();
    for (const auto& decoder : decoders) {
        const std::vector<DecodedChar> whole = decode(*decoder, data, size, base, {});
        check_positions(whole, base, size);
        if (decode(*decoder, data, size, base, cuts) != whole) std::abort();
    }
    return 0;
}
