// Each byte kernel at every level this processor runs gives what the scalar
// level gives, on random and on adversarial input, at every alignment and
// with every length of tail; the scalar level itself is held to the plain
// definition.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/byte_set.h"
#include "engine/json_sink.h"
#include "engine/narrow_ascii.h"
#include "engine/text_encoding.h"
#include "engine/widen_bytes.h"

namespace velmorat {
namespace {

// Levels compare in ascending order, so the list holds each one up to the highest this processor
// supports; how much the tests below cover depends on the machine.
std::vector<SimdLevel> levels() {
    std::vector<SimdLevel> all;
    for (SimdLevel l : {SimdLevel::scalar, SimdLevel::sse42, SimdLevel::avx2})
        if (l <= supported_simd_level()) all.push_back(l);
    return all;
}

// Restores the level in use when a test has forced one.
struct ForcedLevel {
    explicit ForcedLevel(SimdLevel l) { force_simd_level(l); }
    ~ForcedLevel() { force_simd_level(SimdLevel::avx2); }
};

std::vector<ByteSet> byte_sets() {
    std::mt19937 rng(11);
    std::vector<ByteSet> sets = {
        byte_set_of([](std::uint8_t) { return false; }),
        byte_set_of([](std::uint8_t) { return true; }),
        byte_set_of([](std::uint8_t c) { return c >= 0x20 && c < 0x7F; }),
        byte_set_of([](std::uint8_t c) { return c >= 0x80; }),
        byte_set_of([](std::uint8_t c) { return c == 0x00; }),
        byte_set_of([](std::uint8_t c) { return c == 0xFF || c == 0x7F || c == 0x80; }),
        byte_set_of([](std::uint8_t c) { return (c & 0x0F) == 0x0F; }),
    };
    // Each byte value gets in with a chance of density in 256. The predicate draws a new number at
    // every call, so the tests ask the finished set what it contains, not the predicate.
    for (int k = 0; k < 6; ++k) {
        const unsigned density = rng() % 256;
        sets.push_back(byte_set_of([&](std::uint8_t) { return rng() % 256 < density; }));
    }
    return sets;
}

// Random bytes, and bytes from the edges of the halves and nibbles.
std::vector<std::uint8_t> test_bytes(std::size_t n, unsigned seed) {
    static const std::uint8_t edges[] = {0x00, 0x0F, 0x10, 0x7F, 0x80, 0x8F, 0xF0, 0xFF};
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> b(n);
    // About a third of the bytes are edges; the others keep the low eight bits of a draw.
    for (auto& c : b) c = rng() % 3 == 0 ? edges[rng() % 8] : static_cast<std::uint8_t>(rng());
    return b;
}

TEST(SimdKernels, MarkBytesMatchesTheSetAtEveryLevelAlignmentAndTail) {
    const auto bytes = test_bytes(1024, 1);
    for (const ByteSet& set : byte_sets()) {
        // Steps of 7 give ten starts, from 0 to 63, that all differ modulo 32. The furthest read
        // ends at 63 + 900 = 963, inside the 1024 bytes.
        for (std::size_t from = 0; from < 64; from += 7) {
            for (std::size_t n : {0, 1, 15, 16, 31, 32, 33, 63, 64, 65, 127, 128, 200, 900}) {
                const std::uint8_t* b = bytes.data() + from;
                std::vector<std::uint64_t> plain(mark_words(n));
                // Byte i belongs to bit i % 64 of word i / 64: byte 70 is bit 6 of word 1.
                for (std::size_t i = 0; i < n; ++i)
                    if (set.contains(b[i])) plain[i / 64] |= std::uint64_t{1} << (i % 64);
                for (SimdLevel level : levels()) {
                    SCOPED_TRACE(std::string(simd_level_name(level)) + " at " +
                                 std::to_string(from) + ", " + std::to_string(n) + " bytes");
                    // The words start with every other bit set, so a kernel that only adds bits,
                    // or leaves those past the last byte as they were, fails the comparison.
                    std::vector<std::uint64_t> marks(mark_words(n), 0x5555555555555555);
                    mark_bytes(level, set, b, n, marks.data());
                    EXPECT_EQ(marks, plain);
                }
            }
        }
    }
}

TEST(SimdKernels, WidenBytesMakesOneUnitOfEachByteAtEveryLevelAlignmentAndTail) {
    const auto bytes = test_bytes(1024, 3);
    for (std::size_t from = 0; from < 64; from += 5) {
        for (std::size_t n : {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 200, 900}) {
            const std::uint8_t* b = bytes.data() + from;
            // Converting from unsigned bytes keeps each value, so 0xFF must become 0x00FF and not
            // 0xFFFF.
            const std::u16string plain(b, b + n);
            for (SimdLevel level : levels()) {
                SCOPED_TRACE(std::string(simd_level_name(level)) + " at " + std::to_string(from) +
                             ", " + std::to_string(n) + " bytes");
                // the unit after the last stays as it was
                std::u16string out(n + 1, u'#');
                widen_bytes(level, b, n, out.data());
                EXPECT_EQ(out, plain + u'#');
            }
        }
    }
}

TEST(SimdKernels, NextMarkedAndUnmarkedFindTheFirstOfEachFromAnyPosition) {
    const auto bytes = test_bytes(300, 2);
    for (const ByteSet& set : byte_sets()) {
        for (std::size_t n : {0, 1, 64, 65, 128, 300}) {
            // One word more than the marks need, because the positions asked run to n + 1: with n
            // = 128, position 129 lies in the third word.
            std::vector<std::uint64_t> marks(mark_words(n) + 1);
            mark_bytes(set, bytes.data(), n, marks.data());
            // Starting at or past the end is allowed and must give n, which is why the plain
            // results are cut to n: from n + 1 neither loop moves, and the minimum is n.
            for (std::size_t i = 0; i <= n + 1; ++i) {
                std::size_t marked = i, unmarked = i;
                while (marked < n && !set.contains(bytes[marked])) ++marked;
                while (unmarked < n && set.contains(bytes[unmarked])) ++unmarked;
                EXPECT_EQ(next_marked(marks.data(), i, n), std::min(marked, n)) << i << " of " << n;
                EXPECT_EQ(next_unmarked(marks.data(), i, n), std::min(unmarked, n))
                    << i << " of " << n;
            }
        }
    }
}

// Units around every edge the output kernels test: the control characters,
// the JSON quote and backslash, DEL, the top of a byte, surrogates.
std::u16string test_units(std::size_t n, unsigned seed, unsigned plain_in_8) {
    // plain_in_8 sets how many units in eight, on average, stay the letter a: 0 leaves none on
    // purpose, 8 leaves all. The others are half edges, half random. Edges such as 0x5C00 and
    // 0x2200 hold a backslash's or quote's value in their high byte, which a kernel comparing
    // bytes instead of units would take for the character.
    static const char16_t edges[] = {0x00,   0x1F,   0x20,   0x22,   0x5C,   0x7E,   0x7F,
                                     0x80,   0xFF,   0x100,  0x7F20, 0x2022, 0xD800, 0xDBFF,
                                     0xDC00, 0xDFFF, 0xE000, 0xFFFF, 0x5C00, 0x2200};
    std::mt19937 rng(seed);
    std::u16string u(n, u'a');
    for (auto& c : u)
        if (rng() % 8 >= plain_in_8)
            c = rng() % 2 ? edges[rng() % std::size(edges)] : static_cast<char16_t>(rng());
    return u;
}

TEST(SimdKernels, NarrowAsciiStopsAtTheFirstUnitThatIsNotPlain) {
    // The second filter is the one JSON strings need: nothing below the space, no quote and no
    // backslash.
    const PlainAscii filters[] = {PlainAscii{}, PlainAscii{0x20, u'"', u'\\'}};
    for (unsigned plain_in_8 : {0u, 6u, 8u}) {
        const std::u16string units = test_units(600, plain_in_8 + 3, plain_in_8);
        for (const PlainAscii& p : filters) {
            for (std::size_t from = 0; from < 40; from += 3) {
                for (std::size_t n : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 64, 100, 500}) {
                    const char16_t* u = units.data() + from;
                    std::size_t plain = 0;
                    // This loop is the definition the kernels are held to: the count of units
                    // before the first that is too low, above 0x7F or one of the two refused. The
                    // scalar level is checked against it too.
                    while (plain < n && u[plain] >= p.lowest && u[plain] <= 0x7F &&
                           u[plain] != p.refused_a && u[plain] != p.refused_b)
                        ++plain;
                    for (SimdLevel level : levels()) {
                        SCOPED_TRACE(std::string(simd_level_name(level)) + " at " +
                                     std::to_string(from) + ", " + std::to_string(n) + " units");
                        // Exactly n bytes, so a kernel that stores whole vectors still has to stay
                        // within the length it was given.
                        std::string out(n, '#');
                        ASSERT_EQ(narrow_ascii(level, p, u, n, out.data()), plain);
                        // Only the bytes before the stop are compared; what a kernel leaves in out
                        // after them is not part of its result.
                        for (std::size_t i = 0; i < plain; ++i)
                            EXPECT_EQ(out[i], static_cast<char>(u[i]));
                    }
                }
            }
        }
    }
}

// JSON string bodies as plainly defined: quote and backslash after a
// backslash, control characters and lone surrogates as \u escapes, the rest
// in UTF-8.
std::string plain_json_body(const std::u16string& u) {
    std::string out;
    for (std::size_t i = 0; i < u.size(); ++i) {
        const char16_t c = u[i];
        if (c == u'"' || c == u'\\') {
            out += '\\';
            // A surrogate is escaped unless it is a high one with a low one right after it. A low
            // one seen here is always alone, since the last branch steps over the second half of a
            // pair.
            out += static_cast<char>(c);
        } else if (c < 0x20 || (is_surrogate(c) && !(is_high_surrogate(c) && i + 1 < u.size() &&
                                                     is_low_surrogate(u[i + 1])))) {
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            // A high surrogate gets here only with its low half behind it, so the two are
            // converted together and i skips the second.
            const std::size_t units = is_high_surrogate(c) ? 2 : 1;
            out += utf8_of(u.data() + i, units, LoneSurrogate::replace);
            i += units - 1;
        }
    }
    return out;
}

TEST(SimdKernels, TextAndJsonOutputAreTheSameAtEveryLevel) {
    // With 8 every unit is plain and the fast path runs to the end; with 0 it is broken off again
    // and again, and 4 and 7 mix the two.
    for (unsigned plain_in_8 : {0u, 4u, 7u, 8u}) {
        for (std::size_t n : {0, 1, 2, 31, 33, 256, 1000}) {
            const std::u16string u = test_units(n, 40 + plain_in_8, plain_in_8);
            const std::string utf8 = utf8_of(u.data(), u.size(), LoneSurrogate::replace);
            const std::string json = plain_json_body(u);
            for (SimdLevel level : levels()) {
                SCOPED_TRACE(std::string(simd_level_name(level)) + ", " + std::to_string(n) +
                             " units");
                // The append functions take no level, so the one in use has to be set for them.
                // The object lives for one pass of the loop.
                ForcedLevel forced(level);
                // Text already in the string has to stay: both functions add to its end, also when
                // there are no units to add.
                std::string text = "head";
                append_utf8_text(text, u.data(), u.size());
                EXPECT_EQ(text, "head" + utf8);
                std::string body = "head";
                append_json_string_body(body, u.data(), u.size());
                EXPECT_EQ(body, "head" + json);
            }
        }
    }
}

}  // namespace
}  // namespace velmorat
