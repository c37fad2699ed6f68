// Where the engines hand finished runs in standard-output mode (and in JSON
// Lines mode): a run, or one block of a long run, at the moment it ends. A
// sink knows the output format; it knows nothing about decoding.
#pragma once

#include <cstddef>
#include <string>

#include "engine/block_heads.h"
#include "engine/run_text.h"

namespace velmorat {

class BlockSink {
  public:
    virtual ~BlockSink() = default;
    // Appends the output bytes of one block to `out`. Safe to call from many
    // threads at once, so that an engine can format blocks where it finds
    // them and write them in order afterwards.
    virtual void format_block(std::string& out, const RunText& run) const = 0;
    // Writes bytes made by format_block, in output order.
    virtual void write_formatted(const char* bytes, std::size_t size) = 0;
    // Where every block is its record's head and its characters as UTF-16LE
    // bytes, and nothing else: the heads, by record (else nullptr). What
    // format_block makes of a block is then exactly that.
    virtual const BlockHeads* plain_heads() const { return nullptr; }

    // One block, formatted and written.
    void write_block(const RunText& run) {
        block_.clear();
        format_block(block_, run);
        write_formatted(block_.data(), block_.size());
    }

  private:
    std::string block_;
};

}  // namespace velmorat
