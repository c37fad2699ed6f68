#include "app/scanner.h"

#include <cstdint>
#include <memory>

namespace velmorat {

ScanEnd scan_input(platform::File input, bool probe, ScanEngine& engine, std::size_t read_size,
                   ScanStop* stop, ScanProgress* progress) {
    // The display shows from the start, before any output is written.
    if (progress) progress->advanced(0);
    const std::uint8_t lead_in[LEAD_IN] = {};
    engine.scan(lead_in, LEAD_IN, 0);
    std::uint64_t position = LEAD_IN;
    // A file that grows while it is read (a log, a file another program
    // writes) is read as far as it reached when the scan began; one that
    // tells no size (a pipe, a file of /proc) to its end.
    const long long size = platform::file_size(input);
    const std::size_t limit_total = probe      ? PROBE_BYTES
                                    : size > 0 ? static_cast<std::size_t>(size)
                                               : SIZE_MAX;
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[read_size]);
    std::size_t scanned = 0;
    while (scanned < limit_total) {
        if (stop && stop->should_stop()) return ScanEnd::stopped;
        const std::size_t want =
            read_size < limit_total - scanned ? read_size : limit_total - scanned;
        const long long n = platform::read_file(input, buffer.get(), want);
        if (n < 0) return ScanEnd::read_failed;
        if (n == 0) break;
        engine.scan(buffer.get(), static_cast<std::size_t>(n), position);
        position += static_cast<std::uint64_t>(n);
        scanned += static_cast<std::size_t>(n);
        if (progress) progress->advanced(scanned);
    }
    if (stop && stop->should_stop()) return ScanEnd::stopped;
    return ScanEnd::complete;
}

}  // namespace velmorat
