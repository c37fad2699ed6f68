// Where run collection hands the runs it finishes. A sink knows the output
// format; it knows nothing about decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmorat {

// Characters of one run (or of one block of a long run). Positions are
// stream positions: the 64 lead-in zero bytes are 0..63, file byte k is
// 64 + k.
struct RunText {
    int record;
    const char16_t* chars;
    std::size_t count;
    std::uint64_t first_byte;  // first byte of the first character
    std::uint64_t last_byte;   // last byte of the last character
};

class RunSink {
  public:
    virtual ~RunSink() = default;
    // Standard-output mode: a finished run (or one block of a long one).
    virtual void write_block(const RunText& run) = 0;
    // File mode: a run reached its minimum length...
    virtual void open_run(const RunText& run) = 0;
    // ...and grew by one more, whose last byte is at last_byte.
    virtual void extend_run(int record, char16_t c, std::uint64_t last_byte) = 0;
    // ...by several adjacent characters at once.
    virtual void extend_run_chars(int record, const char16_t* chars, std::size_t count,
                                  std::uint64_t last_byte) {
        for (std::size_t i = 0; i < count; ++i) extend_run(record, chars[i], last_byte);
    }
    // Standard-output mode, for engines that make the blocks' bytes on many
    // threads: format_block appends the bytes of one block (safe to call
    // from any thread), write_formatted writes such bytes, in output order.
    virtual void format_block(std::string& /*out*/, const RunText& /*run*/) const {}
    virtual void write_formatted(const char* /*bytes*/, std::size_t /*size*/) {}
};

}  // namespace velmorat
