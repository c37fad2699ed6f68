// A one-line display on standard error of how far a long dump has come:
// percentage, bytes scanned and throughput (bytes and throughput alone for an
// input of unknown size, such as a pipe). It is redrawn in place at most
// ten times a second and erased when the scan ends, so that it leaves
// nothing behind on the terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/scanner.h"

namespace velmorat {

// Dumps of files larger than this show their progress.
constexpr std::uint64_t PROGRESS_MIN_FILE_SIZE = 64ull << 20;
constexpr std::uint64_t PROGRESS_INTERVAL_MS = 100;
// The total of an input whose size cannot be told ahead: its display shows
// once more than PROGRESS_MIN_FILE_SIZE bytes have been scanned.
constexpr std::uint64_t UNKNOWN_SIZE = UINT64_MAX;

// The text of the display, e.g. " 42%  1.2 GiB of 2.9 GiB  812.4 MiB/s"; the
// throughput only once some time has passed. With an UNKNOWN_SIZE total, e.g.
// "1.2 GiB  812.4 MiB/s".
std::string progress_text(std::uint64_t done, std::uint64_t total, std::uint64_t elapsed_ms);

// "512 B", "12.0 KiB", "1.2 GiB".
std::string byte_size_text(double bytes);

class ProgressDisplay final : public ScanProgress {
  public:
    using Clock = std::uint64_t (*)();  // milliseconds on a clock that never goes back
    using Writer = void (*)(const std::string& text);

    explicit ProgressDisplay(std::uint64_t total, Clock clock = nullptr, Writer write = nullptr);
    ~ProgressDisplay() override { erase(); }
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    // Draws the line for `done` bytes, unless it was drawn less than
    // PROGRESS_INTERVAL_MS ago.
    void advanced(std::uint64_t done) override;
    // Takes the line off the screen; the next update draws it again. Whether
    // a line was shown.
    bool erase();
    // Draws the line again at once, as it was at the last update.
    void redraw();

  private:
    void draw(std::uint64_t done, std::uint64_t now);

    std::uint64_t total_;
    Clock clock_;
    Writer write_;
    std::uint64_t start_ms_;
    std::uint64_t drawn_ms_ = 0;
    bool ever_drawn_ = false;
    std::uint64_t done_ = 0;  // at the last update
    std::size_t width_ = 0;   // of the line on the screen; 0 when none is shown
};

}  // namespace velmorat
