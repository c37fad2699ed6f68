// Time each stream decoder alone, one thread, characters counted and thrown
// away: over random bytes, over its own encoding's text, and over a FILE if
// one is given. Reads of 64 KiB, as the scan makes them.
//
// usage: velmorat-decoder-speed [FILE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/stream_decoders.h"

namespace {

// Measures how fast each stream decoder turns bytes into characters, with this sink only adding up
// counts so that little but the decoder's own work is timed. main builds the inputs once, then
// hands each decoder in turn to mb_per_s, which resets it, feeds it in 64 KiB reads and returns
// its speed. The rows form a Markdown table, and a decoder finds its sample by sharing its index.
class CountingOut final : public velmorat::CharOut {
  public:
    std::uint64_t chars = 0;
    void take(const velmorat::DecodedChar*, std::size_t count) override { chars += count; }
};

// Takes two digits a step and stops before a lone last digit: "4b00" gives the bytes 0x4b and
// 0x00.
std::vector<std::uint8_t> from_hex(const char* hex) {
    std::vector<std::uint8_t> bytes;
    for (const char* p = hex; p[0] && p[1]; p += 2)
        bytes.push_back(std::stoi(std::string(p, 2), nullptr, 16));
    return bytes;
}

// A sentence in each decoder's encoding (the order of make_stream_decoders).
const char* const SAMPLES[] = {
    "4b0061006e00610020004b306a3020002d4e876520003dd800de",  // utf-16le
    "4b0061006e00610020004b306a3020002d4e876520003dd800de",
    "004b0061006e00610020304b306a00204e2d65870020d83dde00",  // utf-16be
    "004b0061006e00610020304b306a00204e2d65870020d83dde00",
    "1b2442467c4b5c386c244e2546252d2539254821221b28424153434949201b244224623a2e2436246b1b2842"
    "3a201b2442456c357e244f4032246c21231b28420a",
    "1b2429430e475131393e6e0f200e45583d3a462e4054344f34590f2e2048656c6c6f200e3c3c30680f0a",
    "1b2429410e56504e443a4d37311b2429477c5547730f0a1b242a481b4e21210f20616761696e0a",
    "7e7b56504e444e44313e7e7d2077697468204153434949207e7e2074696c64650a",
    "48656c6c6f2c202b54685a3154412120312b2d313d32202b414834202b324433654141202b414f6b2d0a",
};

// Appends whole copies, so the result can run past size by less than one copy and does not end
// inside a sentence. one must not be empty, or the loop would not end.
std::vector<std::uint8_t> repeated(const std::vector<std::uint8_t>& one, std::size_t size) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size + one.size());
    while (bytes.size() < size) bytes.insert(bytes.end(), one.begin(), one.end());
    return bytes;
}

double mb_per_s(velmorat::StreamDecoder& d, const std::vector<std::uint8_t>& bytes,
                std::uint64_t& chars) {
    constexpr std::size_t READ = 1 << 16;
    CountingOut out;
    // One decoder object serves several buffers, so state from the last one must go before the
    // clock starts.
    d.reset();
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < bytes.size(); at += READ)
        d.feed(bytes.data() + at, std::min(READ, bytes.size() - at), 64 + at, out);
    // Inside the timed span, so that characters held back until the end are counted and paid for.
    d.finish(out);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    chars = out.chars;
    return static_cast<double>(bytes.size()) / 1e6 / s;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::size_t SIZE = 64u << 20;
    std::vector<std::uint8_t> random(SIZE);
    // The fixed seed gives the same bytes on each run, so results can be compared.
    std::mt19937_64 rng(7);
    for (auto& b : random) b = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> file;
    if (argc > 1) {
        std::ifstream in(argv[1], std::ios::binary);
        // A FILE that cannot be opened leaves this empty, and the table then has no file column.
        file.assign(std::istreambuf_iterator<char>(in), {});
    }

    auto decoders = velmorat::make_stream_decoders();
    std::printf("| decoder | random MB/s | chars/byte | own text MB/s | chars/byte |%s\n",
                file.empty() ? "" : " file MB/s |");
    std::printf("|---|---|---|---|---|%s\n", file.empty() ? "" : "---|");
    for (std::size_t i = 0; i < decoders.size(); ++i) {
        velmorat::StreamDecoder& d = *decoders[i];
        const std::vector<std::uint8_t> text = repeated(from_hex(SAMPLES[i]), SIZE);
        std::uint64_t random_chars = 0, text_chars = 0, file_chars = 0;
        const double r = mb_per_s(d, random, random_chars);
        const double t = mb_per_s(d, text, text_chars);
        // The first four rows are the two UTF-16 byte orders twice each, so the index adds even or
        // odd to the name.
        std::printf("| %.*s%s | %.0f | %.2f | %.0f | %.2f |", static_cast<int>(d.name().size()),
                    d.name().data(), i < 4 ? (i % 2 ? " odd" : " even") : "", r,
                    static_cast<double>(random_chars) / SIZE, t,
                    static_cast<double>(text_chars) / static_cast<double>(text.size()));
        if (!file.empty()) std::printf(" %.0f |", mb_per_s(d, file, file_chars));
        std::printf("\n");
    }
}
