// The text mode on arbitrary bytes: the first byte chooses --text or --best,
// the minimum length and whether a least score is asked for, the second how
// the input is cut into reads (and that score). The
// strings must not depend on the cuts, must lie inside the input, score in
// [0, 1], and with --best share no byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/block_sink.h"
#include "engine/stream_position.h"
#include "tables/catalogue.h"
#include "text/text_engine.h"

namespace velmorat {
namespace {

struct Found {
    int encoding;
    std::uint64_t first, last;
    std::u16string text;
    std::vector<int> also;
    double score;
    bool operator==(const Found&) const = default;
};

// The engine writes each string from one thread through write_block.
class Collected final : public BlockSink {
  public:
    void format_block(std::string&, const RunText& r) const override {
        if (r.score < 0 || r.score > 1) std::abort();
        all.push_back(Found{r.record, r.first_byte, r.last_byte, std::u16string(r.chars, r.count),
                            std::vector<int>(r.also, r.also + r.also_count), r.score});
    }
    void write_formatted(const char*, std::size_t) override {}
    mutable std::vector<Found> all;
};

std::vector<Found> scan(const std::uint8_t* data, std::size_t size, const text::TextOptions& o,
                        std::size_t piece) {
    static const std::vector<int> records = [] {
        std::vector<int> r;
        for (int i = 0; i < RECORD_COUNT; ++i) r.push_back(i);
        return r;
    }();
    Collected found;
    text::TextEngine engine(records, o, found, 2);
    const std::uint8_t lead_in[LEAD_IN] = {};
    engine.scan(lead_in, LEAD_IN, 0);
    for (std::size_t at = 0; at < size; at += piece)
        engine.scan(data + at, std::min(piece, size - at), LEAD_IN + at);
    engine.finish();
    return found.all;
}

}  // namespace
}  // namespace velmorat

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmorat;
    if (size < 2) return 0;
    text::TextOptions options{(data[0] & 1) != 0, std::size_t{1} + (data[0] >> 1) % 16u};
    // (The top bit asks for a --min-score: the second byte's share of 1.)
    if (data[0] & 0x80) options.min_score = data[1] / 255.0;
    const std::size_t piece = 1 + data[1] % 64;
    data += 2;
    size -= 2;
    const std::vector<Found> whole = scan(data, size, options, size + 1);
    if (scan(data, size, options, piece) != whole) std::abort();
    std::uint64_t end = 0;
    for (const Found& f : whole) {
        // A character may begin in the lead-in's zeros (UTF-16BE pairs the
        // last of them with the file's first byte), never end there.
        if (f.last < LEAD_IN || f.last < f.first || f.last >= LEAD_IN + size) std::abort();
        if (f.text.size() < options.min_length) std::abort();
        if (options.min_score >= 0 && f.score < options.min_score) std::abort();
        if (options.best) {
            if (f.first < end) std::abort();  // in byte order, no byte twice
            end = f.last + 1;
        }
    }
    return 0;
}
