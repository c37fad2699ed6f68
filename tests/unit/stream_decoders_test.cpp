// All stream decoders on text their encoders wrote: each sample decodes to
// its text as one stretch of adjacent characters, whatever the pieces the
// bytes arrive in. The bytes come from Python's codecs (ISO-2022-CN, which
// Python lacks, from glibc iconv).
#include "engine/stream_decoders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/hz_decoder.h"
#include "engine/iso2022_cn_decoder.h"
#include "engine/iso2022_jp_decoder.h"
#include "engine/iso2022_kr_decoder.h"
#include "engine/record_named.h"
#include "engine/utf16_decoder.h"
#include "engine/utf7_decoder.h"
#include "stream_decoding.h"

namespace velmorat::test {
namespace {

using MakeDecoder = std::function<std::unique_ptr<StreamDecoder>()>;

// Wraps a decoder type and its constructor arguments in a nullary factory, so that decoders with
// different constructors fit one table. Each call of the factory builds a new decoder, which keeps
// the tests from sharing decoder state.
template <class D, class... Args>
MakeDecoder maker(Args... args) {
    // The arguments are captured by copy because the factory sits in a static table and runs long
    // after this call has returned.
    return [=] { return std::make_unique<D>(args...); };
}

// One row of the table: how to build the decoder, the bytes to feed it and the characters expected
// back.
struct Sample {
    const char* label;
    MakeDecoder make;
    const char* hex;
    // Held as whole code points, so 😀 counts as one element even where the bytes carry it as a
    // surrogate pair.
    std::u32string text;
};

const std::vector<Sample>& samples() {
    // Built on first use and then kept, so the reference handed out stays valid. In the Roman row,
    // 1b284a switches to JIS X 0201, where 5c is ¥ and 7e is ‾, and 1b2842 goes back to ASCII for
    // "100".
    static const std::vector<Sample> all = {
        {"iso2022_jp: JIS X 0208 and ASCII over two lines", maker<Iso2022JpDecoder>(),
         "1b2442467c4b5c386c244e2546252d2539254821221b28424153434949201b244224623a2e2436246b1b2842"
         "3a201b2442456c357e244f4032246c21231b28420a1b2442467339544c5c2447243921231b2842",
         U"日本語のテキスト、ASCII も混ざる: 東京は晴れ。\n二行目です。"},
        {"iso2022_jp_ext: half-width katakana", maker<Iso2022JpDecoder>(),
         "1b2849364036451b284220616263", U"ｶﾀｶﾅ abc"},
        {"iso2022_jp_1: JIS X 0212", maker<Iso2022JpDecoder>(),
         "1b24284430211b2842201b242844222f1b2842", U"丂 ˘"},
        {"iso2022_jp: JIS X 0201 Roman", maker<Iso2022JpDecoder>(),
         "1b284a5c1b28423130301b284a7e1b2842", U"¥100‾"},
        {"iso2022_kr: two lines", maker<Iso2022KrDecoder>(),
         "1b2429430e475131393e6e0f200e45583d3a462e4054344f34590f2e2048656c6c6f200e3c3c30680f0a0e35"
         "5142300f200e41590f",
         U"한국어 텍스트입니다. Hello 세계\n둘째 줄"},
        {"iso-2022-cn: GB 2312, CNS plane 1 in SO, plane 2 by SS2", maker<Iso2022CnDecoder>(),
         "1b2429410e56504e443a4d37311b2429477c5547730f0a1b242a481b4e21210f20616761696e201b2429410e"
         "56500f0a",
         U"中文和繁體字\n乂 again 中\n"},
        {"iso-2022-cn: designations again after a line end", maker<Iso2022CnDecoder>(),
         "1b2429470e7c550f0a1b242a481b4e21210f0a", U"體\n乂\n"},
        {"hz: GB text, tilde, two lines", maker<HzDecoder>(),
         "7e7b56504e444e44313e7e7d2077697468204153434949207e7e2074696c64650a7e7b355a367e50507e7d",
         U"中文文本 with ASCII ~ tilde\n第二行"},
        {"utf_7: shifted runs, +-, a surrogate pair", maker<Utf7Decoder>(),
         "48656c6c6f2c202b54685a3154412120312b2d313d32202b414834202b324433654141202b414f6b2d6d6f6a"
         "692d",
         U"Hello, 世界! 1+1=2 ~ 😀 émoji-"},
        {"utf_7: a pair across units, closed by a direct character", maker<Utf7Decoder>(),
         "2b3244546448672d78", U"𝄞x"},
        {"utf_16_le", maker<Utf16Decoder>(ByteOrder::little_endian, 0u),
         "4b0061006e00610020004b306a30ab30ca302000226f575b2c0020002d4e87652c0020005cd56dadb4c52c00"
         "20003dd800de2100",
         U"Kana かなカナ 漢字, 中文, 한국어, 😀!"},
        {"utf_16_be", maker<Utf16Decoder>(ByteOrder::big_endian, 0u),
         "004b0061006e00610020304b306a30ab30ca00206f225b57002c00204e2d6587002c0020d55cad6dc5b4002c"
         "0020d83dde000021",
         U"Kana かなカナ 漢字, 中文, 한국어, 😀!"},
    };
    return all;
}

TEST(StreamDecoders, DecodeWhatTheirEncodersWroteAsOneStretch) {
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.label);
        const auto decoder = s.make();
        const std::vector<Char> chars = decode(*decoder, from_hex(s.hex));
        // Fatal, since front() on the next line needs at least one character.
        ASSERT_FALSE(chars.empty());
        // Leading shift bytes belong to the first character: in the first sample 日 is coded at
        // byte 3, after 1b2442, yet has to start at byte 0.
        EXPECT_EQ(chars.front().first_byte, 0u);
        const std::vector<std::u32string> runs = runs_of(chars);
        // A shift sequence between two characters must not leave a gap, or the text would fall
        // into several runs here.
        ASSERT_EQ(runs.size(), 1u) << describe(runs.back());
        EXPECT_EQ(runs[0], s.text) << describe(runs[0]);
    }
}

TEST(StreamDecoders, GiveTheSameCharactersWhereverTheBytesAreCut) {
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.label);
        // One decoder serves all the decodes of a sample, so the results agree only if nothing
        // from one decode leaks into the next.
        const auto decoder = s.make();
        const std::vector<std::uint8_t> bytes = from_hex(s.hex);
        const std::vector<Char> whole = decode(*decoder, bytes, 1000);
        // Both ends are included: a cut at 0 or at the full length leaves no bytes on one side.
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut)
            ASSERT_EQ(decode_in_pieces(*decoder, bytes, {cut}, 1000), whole) << "cut at " << cut;
        std::vector<std::size_t> every_byte;
        // Cuts at 1 to size - 1 leave pieces of one byte: 3 bytes are cut at 1 and 2.
        for (std::size_t i = 1; i < bytes.size(); ++i) every_byte.push_back(i);
        EXPECT_EQ(decode_in_pieces(*decoder, bytes, every_byte, 1000), whole);
    }
}

// Repeating a sample also puts its opening designations and shifts in mid-stream, where they must
// neither add a character nor break the run. The shortest sample has 9 bytes, so even its 27000
// bytes take at least 7 reads.
TEST(StreamDecoders, KeepLongTextsWholeAcrossManyReads) {
    constexpr std::size_t COPIES = 3000;
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.label);
        const auto decoder = s.make();
        const std::vector<std::uint8_t> one = from_hex(s.hex);
        std::vector<std::uint8_t> bytes;
        std::u32string text;
        for (std::size_t i = 0; i < COPIES; ++i) {
            bytes.insert(bytes.end(), one.begin(), one.end());
            text += s.text;
        }
        // reads of 1 to 4096 bytes, from a fixed sequence
        std::vector<std::size_t> cuts;
        std::uint32_t seed = 12345;
        for (std::size_t at = 0;;) {
            // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on each run and a
            // failure can be repeated.
            seed = seed * 1103515245u + 12345u;
            // The low 8 bits are dropped because they repeat soonest in such a generator. Adding 1
            // keeps the cuts strictly rising: the first seed gives 3094, so the first cut is at
            // 3095.
            at += 1 + (seed >> 8) % 4096;
            // The only way out of the loop; the bytes after the last cut form the final piece.
            if (at >= bytes.size()) break;
            cuts.push_back(at);
        }
        const std::vector<std::u32string> runs = runs_of(decode_in_pieces(*decoder, bytes, cuts));
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0], text);
    }
}

TEST(StreamDecoders, ReportUnderNamesUsersKnow) {
    std::vector<std::string> names;
    // Copied into strings, because the decoders are gone once the loop ends.
    for (const auto& d : make_stream_decoders()) names.emplace_back(d->name());
    // Order and repeats both count in the comparison. The UTF-16 names fill the first four places,
    // which is why the catalogue lookup below starts at index 4.
    const std::vector<std::string> expected = {"utf-16le",  "utf-16le",    "utf-16be",
                                               "utf-16be",  "iso-2022-jp", "iso-2022-kr",
                                               "x-cp50227", "hz-gb-2312",  "utf-7"};
    EXPECT_EQ(names, expected);
    // The stateful ones stand in for the catalogue's encodings of those names.
    for (std::size_t i = 4; i < names.size(); ++i) EXPECT_GE(record_named(names[i]), 0) << names[i];
}

// A short name is the part before the first comma, or the whole name where there is none. It must
// match in full: the prefix "ISO 2022", a full name with its comma and the empty string all give
// -1. The numbers are positions in the catalogue, so reordering its records breaks them.
TEST(RecordNamed, FindsTheFirstRecordOfAShortNameInAnyCase) {
    const std::vector<std::pair<std::string_view, int>> cases = {
        {"iso-2022-jp", 114},  // 116 has the same short name
        {"ISO-2022-KR", 117},
        {"euc-jp", 96},
        {"x-chinese_cns", 65},
        {"ISO 2022 Traditional Chinese", 119},  // a name without a comma
        {"ISO 2022", -1},
        {"iso-2022-jp,ISO 2022 Japanese with no halfwidth Katakana; Japanese (JIS)", -1},
        {"", -1},
    };
    for (const auto& [name, record] : cases) EXPECT_EQ(record_named(name), record) << name;
}

}  // namespace
}  // namespace velmorat::test
