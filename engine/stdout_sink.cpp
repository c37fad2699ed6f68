#include "engine/stdout_sink.h"

#include <array>
#include <bit>
#include <string_view>

#include "tables/catalogue.h"

namespace velmorat {
namespace {

void append_utf16le(std::string& out, const char16_t* units, std::size_t count) {
    const std::size_t at = out.size();
    out.resize(at + 2 * count);
    char* p = out.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
        p[2 * i] = static_cast<char>(units[i] & 0xFF);
        p[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
}

// CR LF, CR LF, name, CR LF of every record, made once.
const std::array<std::string, RECORD_COUNT>& block_heads() {
    static const std::array<std::string, RECORD_COUNT> heads = [] {
        std::array<std::string, RECORD_COUNT> h;
        for (int r = 0; r < RECORD_COUNT; ++r) {
            const std::u16string_view name = record_name(r);
            append_utf16le(h[r], u"\r\n\r\n", 4);
            append_utf16le(h[r], name.data(), name.size());
            append_utf16le(h[r], u"\r\n", 2);
        }
        return h;
    }();
    return heads;
}

}  // namespace

void append_block(std::string& out, const RunText& run) {
    out += block_heads()[run.record];
    if constexpr (std::endian::native == std::endian::little)
        out.append(reinterpret_cast<const char*>(run.chars), 2 * run.count);
    else
        append_utf16le(out, run.chars, run.count);
}

void StdoutSink::write_block(const RunText& run) {
    block_.clear();
    append_block(block_, run);
    out_.put(block_.data(), block_.size());
}

}  // namespace velmorat
