// A 64-bit digest of a stream of bytes, the same however the stream is cut
// into calls: what a range wrote, and samples of the file it read, so that
// the join can tell a part from another file or one edited since.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmorat {

class ByteDigest {
  public:
    void add(const void* data, std::size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        count_ += size;
        while (size > 0 && held_ != 0) {
            word_ |= std::uint64_t{*b++} << (8 * held_);
            --size;
            if (++held_ == 8) {
                mix(word_);
                word_ = 0;
                held_ = 0;
            }
        }
        for (; size >= 8; size -= 8, b += 8) {
            std::uint64_t w = 0;
            for (int i = 0; i < 8; ++i) w |= std::uint64_t{b[i]} << (8 * i);
            mix(w);
        }
        for (; size > 0; --size) word_ |= std::uint64_t{*b++} << (8 * held_++);
    }
    std::uint64_t value() const {
        ByteDigest d = *this;
        d.mix(d.word_ ^ d.count_);
        return d.h_;
    }
    std::uint64_t count() const { return count_; }

  private:
    void mix(std::uint64_t w) {
        h_ = (h_ ^ w) * 0x9E3779B97F4A7C15u;
        h_ ^= h_ >> 29;
    }
    std::uint64_t h_ = 0x243F6A8885A308D3u;
    std::uint64_t word_ = 0;
    std::uint64_t count_ = 0;
    unsigned held_ = 0;
};

}  // namespace velmorat
