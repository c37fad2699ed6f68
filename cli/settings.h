// What the option letters and the long options set.
#pragma once

#include <array>
#include <cstdint>

#include "tables/catalogue.h"

namespace velmorat {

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
};

}  // namespace velmorat
