/*
 * Feeds stretches of a file to a scan engine, and digests or reads files whole. Stream positions
 * run LEAD_IN ahead of file offsets, because a scan starts with LEAD_IN zero bytes that are not in
 * the file. The functions that take an open file move its read position and leave closing it to
 * the caller; those that take a name close what they open.
 */
#include "app/file_span.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/byte_digest.h"
#include "engine/stream_position.h"

namespace velmorat {

bool scan_file_span(platform::File input, std::uint64_t from, std::uint64_t to, ScanEngine& engine,
                    ScanStop* stop) {
    // Comes before the check for an empty span, so an empty file still gives the engine its
    // lead-in.
    if (from == 0) {
        const std::uint8_t lead_in[LEAD_IN] = {};
        engine.scan(lead_in, LEAD_IN, 0);
    }
    if (from >= to) return true;
    if (!platform::seek_file(input, from)) return false;
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[CHUNK_SIZE]);
    for (std::uint64_t at = from; at < to;) {
        // A stop also returns true, so true does not prove that the whole span was scanned.
        if (stop && stop->should_stop()) return true;
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(CHUNK_SIZE, to - at));
        const long long n = platform::read_file(input, buffer.get(), want);
        // The file ending before `to` counts as a failure, just like a read error.
        if (n <= 0) return false;
        engine.scan(buffer.get(), static_cast<std::size_t>(n), LEAD_IN + at);
        at += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool scan_stream_span(platform::File input, std::uint64_t from, std::uint64_t to,
                      ScanEngine& engine, ScanStop* stop) {
    if (from >= to) return true;
    // The lead-in has no file offset: a span from 0 starts at offset 0, where scan_file_span adds
    // the lead-in itself.
    return scan_file_span(input, from == 0 ? 0 : from - LEAD_IN, to - LEAD_IN, engine, stop);
}

std::optional<std::uint64_t> sampled_file_digest(platform::File input, std::uint64_t size) {
    constexpr std::uint64_t BLOCK = 4096, BLOCKS = 16;
    ByteDigest d;
    d.add(&size, sizeof size);
    std::vector<char> buffer(BLOCK);
    const std::uint64_t blocks = size <= BLOCK * BLOCKS ? (size + BLOCK - 1) / BLOCK : BLOCKS;
    for (std::uint64_t k = 0; k < blocks; ++k) {
        // Above 64 KiB the blocks are spread evenly: for 1,000,000 bytes the step is 995,904 / 15
        // = 66,393, so the last block starts at 995,895 and ends 9 bytes before the end.
        const std::uint64_t at =
            size <= BLOCK * BLOCKS ? k * BLOCK : k * ((size - BLOCK) / (BLOCKS - 1));
        const std::uint64_t want = std::min(BLOCK, size - at);
        if (!platform::seek_file(input, at)) return std::nullopt;
        std::uint64_t got = 0;
        // A read may give less than asked, so the block is filled piece by piece.
        while (got < want) {
            const long long n = platform::read_file(input, buffer.data() + got, want - got);
            if (n <= 0) return std::nullopt;
            got += static_cast<std::uint64_t>(n);
        }
        d.add(buffer.data(), want);
    }
    return d.value();
}

std::optional<std::uint64_t> file_head_digest(const std::string& name, std::uint64_t bytes) {
    const platform::File f = platform::open_input(name);
    if (!f.valid()) return std::nullopt;
    ByteDigest d;
    std::vector<char> buffer(1 << 20);
    // The digest's own byte count tracks the progress; a file that ends early leaves it short,
    // which the check after the loop turns into nothing.
    while (d.count() < bytes) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), bytes - d.count()));
        const long long n = platform::read_file(f, buffer.data(), want);
        if (n <= 0) break;
        d.add(buffer.data(), static_cast<std::size_t>(n));
    }
    platform::close_file(f);
    if (d.count() != bytes) return std::nullopt;
    return d.value();
}

std::optional<std::string> read_small_file(const std::string& name) {
    const platform::File f = platform::open_input(name);
    if (!f.valid()) return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const long long n = platform::read_file(f, buffer, sizeof buffer);
        if (n < 0) {
            platform::close_file(f);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    platform::close_file(f);
    return bytes;
}

}  // namespace velmorat
