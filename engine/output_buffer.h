// Collects output bytes and hands them to a writer in large pieces. The first
// failed write is kept; later output is then dropped.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/platform.h"

namespace velmorat {

using WriteFunction = platform::WriteStatus (*)(void* context, const void* data, std::size_t size);

class OutputBuffer {
  public:
    static constexpr std::size_t DEFAULT_CAPACITY = 1 << 20;

    OutputBuffer(WriteFunction write, void* context, std::size_t capacity = DEFAULT_CAPACITY);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void put(const void* data, std::size_t size);
    // UTF-16 units as UTF-16LE bytes.
    void put_utf16(const char16_t* units, std::size_t count);
    void put_utf16(char16_t unit) { put_utf16(&unit, 1); }
    void flush();

    platform::WriteStatus status() const { return status_; }
    bool failed() const { return status_ != platform::WriteStatus::ok; }

  private:
    WriteFunction write_;
    void* context_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::unique_ptr<unsigned char[]> data_;
    platform::WriteStatus status_ = platform::WriteStatus::ok;
};

// Writers for the standard output and for an open file (context: the File).
platform::WriteStatus write_to_stdout(void* context, const void* data, std::size_t size);
platform::WriteStatus write_to_file(void* context, const void* data, std::size_t size);

}  // namespace velmorat
