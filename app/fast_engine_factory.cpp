#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "app/engine_factory.h"
#include "engine/fast_engine.h"
#include "engine/range_parallel_engine.h"
#include "tables/fast_tables.h"

namespace velmorat {
namespace {

// How the input is spread over the threads: by lanes alone, or by byte
// ranges as well. VELMORAT_RANGES chooses for tests and measurements: "0"
// lanes alone, a number of bytes ranges of that size (with a warm-up of a
// quarter of it, so that small inputs cross many range starts), and after a
// colon the bytes of output held back at most.
std::optional<RangeSizes> ranges_for(std::size_t lanes, unsigned threads, long long input_size) {
    if (const char* env = std::getenv("VELMORAT_RANGES")) {
        char* end = nullptr;
        const unsigned long long size = std::strtoull(env, &end, 10);
        RangeSizes sizes{static_cast<std::size_t>(size), static_cast<std::size_t>(size / 4)};
        if (end != env && *end == ':') {
            const char* held = end + 1;
            const unsigned long long bytes = std::strtoull(held, &end, 10);
            if (end != held) sizes.held = static_cast<std::size_t>(bytes);
        }
        if (end != env && *end == '\0') {
            if (size == 0) return std::nullopt;
            return sizes;
        }
    }
    // Lanes fill the cores when there are about as many as cores; fewer leave
    // most of them idle. An input of one range has nothing to spread, and
    // starting the threads of ranges for each of many small files cost 25
    // times the scan (10,000 files of 1-20 KB, -qdj8: 9.4 s, 0.37 s on one
    // thread).
    constexpr std::size_t RANGE = 1 << 19;
    if (input_size >= 0 && static_cast<unsigned long long>(input_size) <= RANGE)
        return std::nullopt;
    if (threads > 1 && lanes < threads) return RangeSizes{RANGE, 1 << 14, true};
    return std::nullopt;
}

unsigned threads_of(unsigned threads) {
    return threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
}

template <class Sink>
std::unique_ptr<ScanEngine> engine_for(const std::vector<int>& records, Sink& sink,
                                       std::uint32_t min_length, unsigned threads,
                                       long long input_size) {
    if (!embedded_fast_blob()) return nullptr;
    threads = threads_of(threads);
    if (const auto sizes = ranges_for(records.size(), threads, input_size))
        return std::make_unique<RangeParallelEngine>(records, sink, threads, min_length, *sizes);
    return std::make_unique<FastEngine>(records, sink, threads, min_length);
}

}  // namespace

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, BlockSink& sink,
                                        std::uint32_t min_length, unsigned threads,
                                        long long input_size) {
    return engine_for(records, sink, min_length, threads, input_size);
}

std::unique_ptr<ScanEngine> make_engine(const std::vector<int>& records, FileRunSink& sink,
                                        std::uint32_t min_length, unsigned threads,
                                        long long input_size) {
    return engine_for(records, sink, min_length, threads, input_size);
}

}  // namespace velmorat
