#include "engine/stdout_sink.h"

#include <string_view>

#include "tables/catalogue.h"

namespace velmorat {

void put_block(OutputBuffer& out, int record, const char16_t* chars, std::size_t count) {
    const std::u16string_view name = record_name(record);
    out.put_utf16(u"\r\n\r\n", 4);
    out.put_utf16(name.data(), name.size());
    out.put_utf16(u"\r\n", 2);
    out.put_utf16(chars, count);
}

void StdoutSink::write_block(const RunText& run) {
    put_block(out_, run.record, run.chars, run.count);
}

}  // namespace velmorat
