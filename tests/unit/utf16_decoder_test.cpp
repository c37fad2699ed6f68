// UTF-16: the whole BMP, surrogate pairs as one character, lone surrogates
// as breaks, and text at either alignment found by the decoder of its parity.
#include "engine/utf16_decoder.h"

#include <gtest/gtest.h>

#include "stream_decoding.h"

namespace velmorat::test {
namespace {

// Builds byte streams from 16-bit units, runs them through Utf16Decoder with the shared decode()
// and compares the runs of characters that come out. units_le() writes the low byte first, so
// 0xD83D becomes 3D D8, and the big-endian streams are made by swapping the bytes of each pair.
// The last test moves the same text across even and odd positions and gives each stream to a
// decoder of either parity.
std::vector<std::uint8_t> units_le(const std::vector<char16_t>& units) {
    std::vector<std::uint8_t> bytes;
    for (char16_t u : units) {
        bytes.push_back(static_cast<std::uint8_t>(u));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return bytes;
}

TEST(Utf16Decoder, DecodesEveryBmpCharacterInBothByteOrders) {
    std::vector<char16_t> units;
    std::u32string text;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        // A surrogate alone would break the run. Without these 2048 values 63488 characters
        // remain, all expected in one single run, U+0000 and U+FFFF included.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        units.push_back(static_cast<char16_t>(c));
        text.push_back(c);
    }
    std::vector<std::uint8_t> le = units_le(units), be = le;
    for (std::size_t i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
    Utf16Decoder little(ByteOrder::little_endian, 0), big(ByteOrder::big_endian, 0);
    EXPECT_EQ(runs_of(decode(little, le)), std::vector<std::u32string>{text});
    EXPECT_EQ(runs_of(decode(big, be)), std::vector<std::u32string>{text});
}

TEST(Utf16Decoder, JoinsSurrogatePairsAndBreaksAtLoneSurrogates) {
    struct Case {
        const char* label;
        std::vector<char16_t> units;
        std::vector<std::u32string> runs;
    };
    // A lone surrogate yields no character but ends the run. With two high ones in a row the first
    // is dropped and the second still joins the low one, so "a" and the emoji come out as separate
    // runs.
    const std::vector<Case> cases = {
        {"a pair", {'a', 0xD83D, 0xDE00, 'b'}, {U"a😀b"}},
        {"a high one alone", {'a', 0xD83D, 'b'}, {U"a", U"b"}},
        {"a low one alone", {'a', 0xDE00, 'b'}, {U"a", U"b"}},
        {"two high ones, then a low one", {'a', 0xD83D, 0xD83D, 0xDE00}, {U"a", U"😀"}},
        {"a high one at the end", {'a', 0xD83D}, {U"a"}},
        {"a low one first", {0xDE00, 0xDBFF, 0xDFFF}, {U"\U0010FFFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Utf16Decoder decoder(ByteOrder::little_endian, 0);
        EXPECT_EQ(runs_of(decode(decoder, units_le(c.units))), c.runs);
    }
    Utf16Decoder decoder(ByteOrder::little_endian, 0);
    const std::vector<Char> chars = decode(decoder, units_le({'a', 0xD83D, 0xDE00}), 64);
    ASSERT_EQ(chars.size(), 2u);
    // The stream starts at position 64, so "a" takes bytes 64 and 65 and the pair takes 66 to 69;
    // the last byte is inclusive.
    EXPECT_EQ(chars[1], (Char{66, 69, U'😀'}));
}

TEST(Utf16Decoder, FindsTextAtAnyOffsetThroughTheDecoderOfItsParity) {
    const std::u32string text = U"Kana かな 中文 😀";
    const std::vector<std::uint8_t> le =
        from_hex("4b0061006e00610020004b306a3020002d4e876520003dd800de");
    for (ByteOrder order : {ByteOrder::little_endian, ByteOrder::big_endian}) {
        std::vector<std::uint8_t> sample = le;
        if (order == ByteOrder::big_endian)
            for (std::size_t i = 0; i + 1 < sample.size(); i += 2)
                std::swap(sample[i], sample[i + 1]);
        for (std::uint64_t base : {64u, 65u})
            for (std::size_t offset = 0; offset < 4; ++offset) {
                SCOPED_TRACE(testing::Message() << "base " << base << ", offset " << offset);
                // The padding may itself decode to characters, but 0xA5A5 is no surrogate, so it
                // cannot join with the first unit of the sample.
                std::vector<std::uint8_t> bytes(offset, 0xA5);
                bytes.insert(bytes.end(), sample.begin(), sample.end());
                const std::uint64_t start = base + offset;
                for (unsigned parity : {0u, 1u}) {
                    Utf16Decoder decoder(order, parity);
                    std::vector<Char> in_sample;
                    // Drops what was decoded from the padding, which would otherwise stand in
                    // front of the text in the same run.
                    for (const Char& c : decode(decoder, bytes, base))
                        if (c.first_byte >= start) in_sample.push_back(c);
                    const std::vector<std::u32string> runs = runs_of(in_sample);
                    // What counts is the parity of the absolute position, not of the offset in the
                    // buffer: base 65 with offset 1 starts at 66 and belongs to parity 0.
                    if (parity == start % 2) {
                        ASSERT_EQ(runs, std::vector<std::u32string>{text});
                        EXPECT_EQ(in_sample.front().first_byte, start);
                    } else {
                        // The other decoder pairs the bytes one off. It may still find characters,
                        // but never the text itself.
                        for (const std::u32string& r : runs) EXPECT_NE(r, text);
                    }
                }
            }
    }
}

}  // namespace
}  // namespace velmorat::test
