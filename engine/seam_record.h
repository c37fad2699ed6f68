// What a scan of one byte range of a file tells the join beside its output:
// the states its lanes started from (established by reading before the
// range) and ended with, so that the join can check each range's start
// against the end of the range before it and scan again where they differ.
// Written as a few lines of text:
//
//   velmorat-seam 2
//   options <the options that shape the output>
//   file-size <bytes>
//   file-sample <digest of sampled blocks of the file>
//   range <first file offset> <end file offset>
//   output <bytes of the part before the end-of-scan flush> <their digest>
//   start <lanes>, then one line per lane
//   end <lanes>, then one line per lane
//   files <count>, then per file "<record> <position of its first run>"
//   checkpoints <count>, then per checkpoint "<file offset> <output bytes
//     before it> <digest of the lanes' states there> <lanes that have had a
//     character in the range, in hexadecimal>"
//   text <warm-from> <start digest> <end digest>, in the text mode only
//
// A lane's line: row node deep in-use first-char length last-end first-byte
// continues written, then its run's characters in hexadecimal (or "-").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/lane_state.h"

namespace velmorat {

struct SeamRecord {
    std::string options;
    std::uint64_t file_size = 0;
    std::uint64_t file_sample = 0;     // sampled_file_digest of the file
    std::uint64_t start = 0, end = 0;  // file offsets: [start, end)
    std::uint64_t output_bytes = 0;
    std::uint64_t output_digest = 0;  // ByteDigest of those bytes (0 in file mode)
    std::vector<LaneState> start_states, end_states;
    // File mode: the files the range wrote to, each with the stream position
    // of the byte that made its first run.
    std::vector<std::pair<int, std::uint64_t>> files;
    // Standard output: where the range stood at some offsets inside it, so
    // that a join that must scan the range again can stop where its own
    // states reach the range's.
    struct Checkpoint {
        std::uint64_t offset;  // file offset
        std::uint64_t output;  // bytes of the part before it
        std::uint64_t digest;  // states_digest of the lanes there
        std::string in_use;    // lanes_in_use there
        bool operator==(const Checkpoint&) const = default;
    };
    std::vector<Checkpoint> checkpoints;
    // The text mode decides at the ends of its batches: a range writes what
    // is decided at the batch ends inside it, having read from warm_from
    // (a batch end: the engine there as new) to the last batch end at or
    // before its start, where its engine's state had start_digest; at the
    // last batch end at or before its end the state had end_digest.
    struct Text {
        std::uint64_t warm_from = 0;  // stream position
        std::uint64_t start_digest = 0, end_digest = 0;
        bool operator==(const Text&) const = default;
    };
    std::optional<Text> text;
};

std::string format_seam(const SeamRecord& seam);
std::optional<SeamRecord> parse_seam(std::string_view text);

}  // namespace velmorat
