// Time each record alone over a file, one thread, output discarded: shows
// which encodings dominate the scan.
//
// usage: velmorat-lane-costs FILE
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/fast_engine.h"
#include "engine/stdout_sink.h"
#include "tables/catalogue.h"

namespace {

// Finds out what each record costs by scanning the whole file once per record with an engine that
// holds that record alone. This sink still formats blocks through append_block, so formatting is
// part of the cost, but it only counts the bytes it is given. main sorts the times and prints the
// sum and the dearest records.
class NullSink final : public velmorat::BlockSink {
  public:
    std::size_t bytes = 0;
    void format_block(std::string& out, const velmorat::RunText& run) const override {
        velmorat::append_block(out, run);
    }
    void write_formatted(const char*, std::size_t size) override { bytes += size; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 2;
    // An optional second argument limits the run to one record number; -1 selects them all.
    const int only = argc == 3 ? std::atoi(argv[2]) : -1;
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::pair<double, int>> costs;
    for (int r = 0; r < velmorat::RECORD_COUNT; ++r) {
        if (only >= 0 && r != only) continue;
        NullSink sink;
        velmorat::FastEngine engine({r}, sink, 1);
        const auto t0 = std::chrono::steady_clock::now();
        engine.scan(data.data(), data.size(), 64);
        // Timed with the scan, while building the engine is not.
        engine.finish();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        costs.emplace_back(s, r);
    }
    // Sorting through reverse iterators puts the largest time first.
    std::sort(costs.rbegin(), costs.rend());
    double total = 0;
    for (auto& c : costs) total += c.first;
    std::printf("total %.3f s\n", total);
    for (std::size_t i = 0; i < 25 && i < costs.size(); ++i) {
        const char16_t* n = velmorat::record_name(costs[i].second);
        std::string name;
        for (; *n && *n != u','; ++n) name += static_cast<char>(*n);
        std::printf("%8.4f s  %3d %s\n", costs[i].first, costs[i].second, name.c_str());
    }
}
