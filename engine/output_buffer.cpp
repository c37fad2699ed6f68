/*
 * Small pieces are copied into one block, which goes to the write callback when it fills up; large
 * ones bypass it. put() and put_utf16() share that block, so bytes leave in call order.
 * Destruction does not flush, so a caller must end with flush() and only then read status().
 */
#include "engine/output_buffer.h"

#include <cstring>

namespace velmorat {

OutputBuffer::OutputBuffer(WriteFunction write, void* context, std::size_t capacity)
    : write_(write), context_(context), capacity_(capacity), data_(new unsigned char[capacity]) {}

void OutputBuffer::put(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // With the default capacity of 1048576, pieces of 65536 bytes or more go direct.
    if (size >= capacity_ / 16) {
        // large pieces go straight out, after what is held: copying them
        // first would cost more than the write
        flush();
        if (!failed()) status_ = write_(context_, p, size);
        return;
    }
    while (size > 0) {
        if (used_ == capacity_) flush();
        const std::size_t n = size < capacity_ - used_ ? size : capacity_ - used_;
        std::memcpy(data_.get() + used_, p, n);
        used_ += n;
        p += n;
        size -= n;
    }
}

void OutputBuffer::put_utf16(const char16_t* units, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // Keeps a unit's two bytes in one write; this needs a capacity of at least 2.
        if (capacity_ - used_ < 2) flush();
        data_[used_++] = static_cast<unsigned char>(units[i] & 0xFF);
        data_[used_++] = static_cast<unsigned char>(units[i] >> 8);
    }
}

void OutputBuffer::flush() {
    if (used_ > 0 && !failed()) status_ = write_(context_, data_.get(), used_);
    // Emptied even after a failure, so that put() finds room again and its loop ends.
    used_ = 0;
}

platform::WriteStatus write_to_stdout(void*, const void* data, std::size_t size) {
    return platform::write_stdout(data, size);
}

platform::WriteStatus write_to_file(void* context, const void* data, std::size_t size) {
    return platform::write_file(*static_cast<const platform::File*>(context), data, size);
}

}  // namespace velmorat
