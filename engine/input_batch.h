// The scanned bytes gathered into batches of a fixed size (or less, as the
// engine asks before each), each with the stream position of its first byte:
// an engine steps whole batches, however the scan loop happens to read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace velmorat {

class InputBatch {
  public:
    explicit InputBatch(std::size_t capacity)
        : capacity_(capacity), fill_(capacity), bytes_(new std::uint8_t[capacity]) {}

    // The batch counts as full at `fill` bytes (1 to the capacity); asked
    // between batches.
    void set_fill(std::size_t fill) { fill_ = std::clamp<std::size_t>(fill, 1, capacity_); }

    // Appends the bytes; calls full() each time the batch fills up (full()
    // steps the batch and clears it).
    template <class Full>
    void add(const std::uint8_t* bytes, std::size_t count, std::uint64_t position, Full full) {
        while (count > 0) {
            if (size_ == 0) position_ = position;
            const std::size_t n = std::min(count, fill_ - size_);
            std::memcpy(bytes_.get() + size_, bytes, n);
            size_ += n;
            bytes += n;
            count -= n;
            position += n;
            if (size_ == fill_) full();
        }
    }

    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    std::size_t fill() const { return fill_; }
    bool is_full() const { return size_ == fill_; }
    std::uint64_t position() const { return position_; }  // of data()[0]
    void clear() { size_ = 0; }

  private:
    std::size_t capacity_;
    std::size_t fill_;
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
    std::uint64_t position_ = 0;
};

}  // namespace velmorat
