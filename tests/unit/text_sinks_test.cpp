// The sinks' formats where the executable cannot reach: a character that
// begins in the 64 lead-in zero bytes (no table decodes one there today,
// since a byte that breaks a sequence is dropped and the lead-in is even).
#include <gtest/gtest.h>

#include "engine/json_sink.h"
#include "engine/stdout_sink.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

platform::WriteStatus append_to_string(void* context, const void* data, std::size_t size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    return platform::WriteStatus::ok;
}

TEST(TextSinks, ACharacterBeginningInTheLeadInCountsAsOffsetZero) {
    const char16_t hello[] = u"Hello";
    // "H" from the last lead-in byte and file byte 0, "o" ending on file byte 8
    const RunText run{UBE01, hello, 5, 63, 64 + 8};
    std::string out;
    {
        OutputBuffer buffer(append_to_string, &out);
        StdoutSink blocks(buffer, TextFormat{true, true});
        blocks.write_block(run);
        JsonSink json(buffer);
        json.write_block(run);
        buffer.flush();
    }
    EXPECT_EQ(out,
              "\n\nUBE01,Unicode - Basic Latin (ANSI) @0x0\nHello"
              "{\"offset\":0,\"length\":9,\"encoding\":\"UBE01\","
              "\"name\":\"UBE01,Unicode - Basic Latin (ANSI)\",\"text\":\"Hello\"}\n");
}

TEST(TextSinks, ShortNameIsTheNameUpToItsFirstComma) {
    EXPECT_EQ(short_name(IBM037), u"IBM037");
    EXPECT_EQ(short_name(ISO_2022_TRADITIONAL_CHINESE),
              u"ISO 2022 Traditional Chinese");  // a name without a comma
    EXPECT_EQ(short_name(IBM870), u"IBM870");
}

}  // namespace
}  // namespace velmorat
