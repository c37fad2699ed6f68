// Standard-output mode: each finished run as an output block, UTF-16LE:
// CR LF, CR LF, the encoding's name, CR LF, the run's characters. With "o"
// the name line ends in " @" and the file offset of the block's first
// character; with "u" the block is UTF-8 with LF line ends. A string of the
// text mode that other encodings read alike has " +N" (their count) after
// the name. When a run scans several inputs, the name line begins with the
// input's name and ": ".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/block_sink.h"
#include "engine/output_buffer.h"
#include "engine/text_encoding.h"

namespace velmorat {

// Appends the bytes of one output block, in the default format, to `out`.
void append_block(std::string& out, const RunText& run);

class StdoutSink final : public BlockSink {
  public:
    explicit StdoutSink(OutputBuffer& out, TextFormat format = {});
    void format_block(std::string& out, const RunText& run) const override;
    void write_formatted(const char* bytes, std::size_t size) override { out_.put(bytes, size); }
    const BlockHeads* plain_heads() const override;
    // The input the blocks from here on come from; empty: no label.
    void set_input_name(std::string_view name);

  private:
    void append_head(std::string& out, const std::string& head) const;
    void make_plain_heads();

    OutputBuffer& out_;
    TextFormat format_;
    std::string label_;  // the input's name and ": ", in the format; empty for none
    // Per record, made once: the blank line and the name, and (without
    // offsets, where nothing follows the name) the name's line end.
    std::vector<std::string> heads_;
    std::vector<std::string> bare_heads_;  // without the line end
    std::string line_end_;
    BlockHeads plain_;  // heads_ with the label, for the default format
};

}  // namespace velmorat
