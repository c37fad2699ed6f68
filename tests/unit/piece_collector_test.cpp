// The collector takes a one-byte page's bytes without their positions
// (take_mapped); what it keeps must be what it keeps from the same
// characters with their positions (take), whatever the calls' sizes.
#include "text/piece_collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/encoding_names.h"
#include "tables/fast_tables.h"

namespace velmorat::text {
namespace {

struct Kept {
    std::vector<TextPiece> pieces;
    std::uint64_t digest;
};

bool same(const TextPiece& a, const TextPiece& b) {
    return a.encoding == b.encoding && a.first_byte == b.first_byte && a.last_byte == b.last_byte &&
           a.text == b.text && a.score == b.score;
}

std::uint64_t digest_of(const PieceCollector& c) {
    StateDigest d;
    c.add_state(d);
    return d.value();
}

// Feeds `bytes` in calls of `step` bytes from stream position `position`,
// each character with its position or not; the pieces and the state before
// the run is ended, then the pieces after.
Kept collect(const std::string& bytes, std::size_t step, std::uint64_t position, bool mapped,
             std::uint64_t* digest_before_end = nullptr) {
    const std::uint16_t* map = fast_table(WINDOWS_1252).map;
    PieceCollector c(WINDOWS_1252, 0, 4);
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        const std::size_t n = std::min(step, bytes.size() - at);
        if (mapped) {
            c.take_mapped(b + at, n, position + at, map);
        } else {
            std::vector<DecodedChar> chars;
            for (std::size_t i = at; i < at + n; ++i)
                if (map[b[i]] != 0) chars.push_back({position + i, position + i, map[b[i]]});
            if (!chars.empty()) c.take(chars.data(), chars.size());
        }
    }
    if (digest_before_end) *digest_before_end = digest_of(c);
    c.end_run();
    return Kept{c.pieces(), digest_of(c)};
}

std::string text_among_noise(std::size_t n, std::uint32_t seed) {
    std::mt19937 random(seed);
    const std::string words = "Grüße aus Köln, the quick brown fox jumps over the lazy dog. ";
    std::string out;
    while (out.size() < n) {
        if (random() % 3 == 0) {
            for (int i = 0; i < 40; ++i) out += static_cast<char>(random() % 256);
        } else {
            out += words;
        }
        // A byte windows-1252 has no character for breaks the run.
        if (random() % 5 == 0) out += '\x81';
    }
    out.resize(n);
    return out;
}

TEST(PieceCollector, MappedBytesKeepWhatTheirCharactersKeep) {
    const std::string long_run(JUDGE_WINDOW * 2 + 1000, 'a');
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t step;
        std::uint64_t position;
    };
    const std::vector<Case> cases = {
        {"text and noise, large calls", text_among_noise(50000, 1), 4096, 0},
        {"text and noise, a byte at a time", text_among_noise(3000, 2), 1, 7},
        {"a gap at the end of a call",
         "Hello world\x81"
         "again and again",
         12, 0},
        {"a gap at the start of a call",
         "Hello world\x81"
         "again and again",
         11, 1},
        {"runs longer than a judged window", text_among_noise(JUDGE_WINDOW * 3, 3), 65536,
         UINT64_C(1) << 33},
        {"one run across windows", long_run + " words of text here", 1000, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint64_t open_mapped = 0, open_chars = 0;
        const Kept mapped = collect(c.bytes, c.step, c.position, true, &open_mapped);
        const Kept chars = collect(c.bytes, c.step, c.position, false, &open_chars);
        EXPECT_EQ(open_mapped, open_chars);
        EXPECT_EQ(mapped.digest, chars.digest);
        ASSERT_EQ(mapped.pieces.size(), chars.pieces.size());
        for (std::size_t i = 0; i < chars.pieces.size(); ++i)
            EXPECT_TRUE(same(mapped.pieces[i], chars.pieces[i])) << "piece " << i;
    }
}

// A run longer than a judged window: a sentence across the point where the
// next window begins is judged whole in it, not from that point on.
TEST(PieceCollector, AStringAcrossAWindowsEndIsKeptWhole) {
    const std::string sentence = "The quick brown fox jumps over the lazy dog.";
    const std::size_t window_end = JUDGE_WINDOW - WINDOW_OVERLAP;
    for (const std::size_t before_end :
         {std::size_t{1}, sentence.size() / 2, sentence.size() - 1}) {
        // Letters that windows-1252 reads without a gap, and a control
        // character it reads (DEL, which breaks a stretch but not the run) on
        // each side of the sentence.
        std::string bytes(window_end - before_end - 1, '\xe9');
        bytes += '\x7f' + sentence + '\x7f';
        bytes += std::string(JUDGE_WINDOW, '\xe9');
        for (const bool mapped : {true, false}) {
            SCOPED_TRACE(std::to_string(before_end) + (mapped ? " mapped" : " with positions"));
            const Kept kept = collect(bytes, 4096, 0, mapped);
            const auto whole = [&](const TextPiece& p) {
                return p.text == std::u16string(sentence.begin(), sentence.end()) &&
                       p.first_byte == window_end - before_end;
            };
            EXPECT_TRUE(std::any_of(kept.pieces.begin(), kept.pieces.end(), whole));
        }
    }
}

// English words of exactly n characters, beginning and ending with a letter.
std::string words_of(std::size_t n) {
    const std::string words[] = {"window", "string", "the", "of", "judged", "whole", "text"};
    std::string out;
    for (std::size_t k = 0; out.size() < n; ++k) out += words[k % 7] + ' ';
    out.resize(n);
    while (out.back() == ' ') out.back() = 'x';
    return out;
}

// Lines of English of about n characters in all, each ended by a line feed
// but the last.
std::string lines_of(std::size_t n) {
    std::string out;
    for (std::size_t k = 0; out.size() < n; ++k)
        out += "The judge keeps this line of text whole, line " + std::to_string(k) + ".\n";
    out.pop_back();
    return out;
}

// Feeds the characters of `text`, `width` bytes each, from stream position
// `position`, in calls of `step` characters.
std::vector<TextPiece> collect_chars(const std::string& text, std::size_t width,
                                     std::uint64_t position, std::size_t step) {
    PieceCollector c(width == 1 ? WINDOWS_1252 : UTF16LE_ENCODING, 0, 4);
    std::vector<DecodedChar> chars;
    for (std::size_t at = 0; at < text.size(); at += step) {
        chars.clear();
        for (std::size_t i = at; i < std::min(text.size(), at + step); ++i)
            chars.push_back({position + width * i, position + width * i + width - 1,
                             static_cast<unsigned char>(text[i])});
        c.take(chars.data(), chars.size());
    }
    c.end_run();
    return c.pieces();
}

// A string longer than a window, of one byte or two a character: judged in
// windows whose parts join into the one string, not its tail alone (longer
// than LONGEST_STRING: consecutive strings, no character lost or twice); and
// no character of the lines of a text as long is lost.
TEST(PieceCollector, AStringLongerThanAnyWindowIsKeptWhole) {
    const std::uint64_t position = 1000;
    for (const std::size_t n :
         {std::size_t{65535}, std::size_t{65536}, std::size_t{70000}, std::size_t{1000000}}) {
        for (const std::size_t width : {1u, 2u}) {
            SCOPED_TRACE(std::to_string(n) + " characters of " + std::to_string(width));
            const std::string line = words_of(n);
            const std::vector<TextPiece> parts = collect_chars(line, width, position, 4096);
            if (n <= LONGEST_STRING) {
                EXPECT_EQ(parts.size(), 1u);
            }
            std::u16string text;
            std::uint64_t next_byte = position;
            for (const TextPiece& p : parts) {
                EXPECT_EQ(p.first_byte, next_byte);
                EXPECT_LE(p.text.size(), LONGEST_STRING + JUDGE_WINDOW);
                EXPECT_GE(p.score, KEEP_SCORE);
                EXPECT_FALSE(p.weak);
                next_byte = p.last_byte + 1;
                text += p.text;
            }
            EXPECT_EQ(next_byte, position + width * n);
            EXPECT_EQ(text, std::u16string(line.begin(), line.end()));
            // one byte a character, without positions, the same
            if (width == 1) {
                const Kept mapped = collect(line, 3000, position, true);
                ASSERT_EQ(mapped.pieces.size(), parts.size());
                for (std::size_t k = 0; k < parts.size(); ++k)
                    EXPECT_TRUE(same(mapped.pieces[k], parts[k]));
            }
            // Lines: every character but the line feeds between strings in
            // one string, as it stands in the text.
            const std::string lines = lines_of(n);
            std::vector<int> in_strings(lines.size(), 0);
            for (const TextPiece& p : collect_chars(lines, width, position, 4096)) {
                const std::size_t at = (p.first_byte - position) / width;
                ASSERT_LE(at + p.text.size(), lines.size());
                EXPECT_EQ(p.text, std::u16string(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                                 lines.begin() + static_cast<std::ptrdiff_t>(
                                                                     at + p.text.size())));
                for (std::size_t i = at; i < at + p.text.size(); ++i) ++in_strings[i];
            }
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i] == '\n') continue;
                ASSERT_EQ(in_strings[i], 1) << "character " << i;
            }
        }
    }
}

// A collector fed both ways in turn (as no decoder does) still keeps the
// same: the characters taken with positions continue the mapped run.
TEST(PieceCollector, MappedAndPositionedCharactersMix) {
    const std::string bytes = text_among_noise(20000, 4);
    const std::uint16_t* map = fast_table(WINDOWS_1252).map;
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    PieceCollector mixed(WINDOWS_1252, 0, 4);
    for (std::size_t at = 0, k = 0; at < bytes.size(); at += 333, ++k) {
        const std::size_t n = std::min<std::size_t>(333, bytes.size() - at);
        if (k % 2 == 0) {
            mixed.take_mapped(b + at, n, at, map);
        } else {
            std::vector<DecodedChar> chars;
            for (std::size_t i = at; i < at + n; ++i)
                if (map[b[i]] != 0) chars.push_back({i, i, map[b[i]]});
            if (!chars.empty()) mixed.take(chars.data(), chars.size());
        }
    }
    mixed.end_run();
    const Kept whole = collect(bytes, bytes.size(), 0, false);
    ASSERT_EQ(mixed.pieces().size(), whole.pieces.size());
    for (std::size_t i = 0; i < whole.pieces.size(); ++i)
        EXPECT_TRUE(same(mixed.pieces()[i], whole.pieces[i])) << "piece " << i;
}

}  // namespace
}  // namespace velmorat::text
