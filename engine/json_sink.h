// JSON Lines mode ("j"): one JSON object per finished run (or per block of a
// long one, as in standard-output mode), UTF-8, each on a line of its own:
// {"offset":N,"length":BYTES,"encoding":"SHORT NAME","name":"FULL NAME","text":"..."}
// offset is the file offset of the first character's first byte, length the
// count of file bytes from there to the last byte of the last character. A
// string of the text mode adds ,"also":[SHORT NAMES],"score":S: the other
// encodings that read the same bytes as the same text, and its plausibility.
// When a run scans several inputs, "file":"NAME" comes first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/block_sink.h"
#include "engine/output_buffer.h"

namespace velmorat {

// Appends the UTF-16 units as the body of a JSON string: quote, backslash
// and controls escaped, a surrogate pair as one UTF-8 character, a lone
// surrogate as a \uXXXX escape.
void append_json_string_body(std::string& out, const char16_t* units, std::size_t count);

// The short name of an encoding: its name up to the first comma (the whole
// name when there is none).
std::u16string short_name(int record);

class JsonSink final : public BlockSink {
  public:
    explicit JsonSink(OutputBuffer& out);
    void format_block(std::string& out, const RunText& run) const override;
    void write_formatted(const char* bytes, std::size_t size) override { out_.put(bytes, size); }
    // The input the objects from here on come from; empty: no "file".
    void set_input_name(std::string_view name);
    // Whether the text mode's objects list the other encodings that read a
    // string alike ("also"), beside their count ("alike").
    void list_also(bool listed) { list_also_ = listed; }

  private:
    OutputBuffer& out_;
    std::string start_ = "{";  // of every object: "{", or "{" and the "file" key
    // Per record, made once: ,"encoding":"...","name":"...","text":"
    std::vector<std::string> names_;
    std::vector<std::string> quoted_names_;  // of the also lists: "short name"
    // Per record, of the text mode's objects: ,"encoding":"...","text":"
    std::vector<std::string> text_names_;
    bool list_also_ = false;
};

}  // namespace velmorat
