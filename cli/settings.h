// What the option letters and the long options set.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tables/catalogue.h"

namespace velmorat {

// The most threads --threads takes.
constexpr unsigned MAX_THREADS = 1024;
// The most ranges --plan makes.
constexpr std::uint64_t MAX_PLAN_RANGES = 1000000;

// The longest --min-length: the run buffer's capacity. A longer string is
// handed out in pieces of that many characters, so no longer minimum could be
// told.
constexpr std::uint32_t MAX_MIN_LENGTH = 256;

struct Settings {
    int banner_counter = 1;  // "q" subtracts one; the banner shows while non-zero
    bool probe_mode = false;
    bool dump_mode = false;
    bool multi_file_mode = false;
    bool stdout_mode = false;
    bool json_mode = false;                   // "j": one JSON object per string on standard output
    bool offsets = false;                     // "o": every string carries its file offset
    bool utf8 = false;                        // "u": text in UTF-8 with LF line ends
    std::array<bool, SLOT_COUNT> selected{};  // selection only adds (letters and --encodings)
    std::uint32_t min_length = 0;             // --min-length=N; 0 keeps the engine's own
    bool show_help = false;                   // --help
    bool show_version = false;                // --version
    bool list_encodings = false;              // --list-encodings
    // --text and --best (which implies --text) choose the text mode.
    bool text_mode = false;
    bool best = false;
    bool recursive = false;  // --recursive: a directory among the inputs is walked
    // --also: text-mode JSON lists the other encodings that read each string
    // alike (their count is always there).
    bool also = false;
    // --min-score=P: the text mode reports strings of score P or more; below
    // 0, its own thresholds.
    double min_score = -1;
    unsigned threads = 0;  // --threads=N: the most threads a scan uses; 0: one per core
    // --range=START:END: only the output that belongs to file bytes START up
    // to END (END empty: the end of the file).
    bool has_range = false;
    std::uint64_t range_start = 0;
    std::uint64_t range_end = 0;
    bool range_to_end = false;
    std::string seam_file;         // --seam=FILE: where a range writes its seam record
    std::string join_prefix;       // --join=PREFIX: parts PREFIX1, PREFIX2, ... make the whole
    std::uint64_t plan_count = 0;  // --plan=N: N ranges that tile the file, no scan
    // A long option was given (the text mode takes one): the run then says
    // what is wrong where the plain letters stay silent or take a wrong
    // letter for a file name.
    bool long_option_given = false;
    // Where the letters stopped at one that is no option ("x" of "-qdsx0"),
    // the letter and its word; 0 where they did not.
    char unknown_letter = 0;
    std::string unknown_letter_word;
};

// The text mode's UTF-8 blocks are lines: each text ends its line.
inline bool text_lines(const Settings& s) { return s.utf8 && (s.text_mode || s.best); }

}  // namespace velmorat
