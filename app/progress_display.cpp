/*
 * Formats scan progress and keeps one terminal line up to date with it. The scan reports byte
 * counts to advanced, which limits the drawing rate and passes them to draw; erase and redraw let
 * other output step in between. They share width_, the columns the line covers on the screen.
 */
#include "app/progress_display.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/platform.h"

namespace velmorat {
namespace {

std::uint64_t steady_milliseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void write_to_stderr(const std::string& text) {
    // A display that cannot be shown is no reason to stop the scan.
    (void)platform::write_stderr(text.data(), text.size());
}

}  // namespace

std::string byte_size_text(double bytes) {
    static const char* const UNITS[] = {"KiB", "MiB", "GiB", "TiB", "PiB"};
    char text[32];
    if (bytes < 1024) {
        std::snprintf(text, sizeof text, "%.0f B", bytes);
        return text;
    }
    int unit = -1;
    // Stops at PiB, the last unit, however large the count: 1536 becomes 1.5 KiB, while 2048 PiB
    // stays in PiB.
    while (bytes >= 1024 && unit < 4) {
        bytes /= 1024;
        ++unit;
    }
    std::snprintf(text, sizeof text, "%.1f %s", bytes, UNITS[unit]);
    return text;
}

std::string progress_text(std::uint64_t done, std::uint64_t total, std::uint64_t elapsed_ms) {
    if (total == UNKNOWN_SIZE) {
        std::string text = byte_size_text(static_cast<double>(done));
        // Waiting also keeps the division below away from zero milliseconds.
        if (elapsed_ms >= PROGRESS_INTERVAL_MS)
            text += "  " + byte_size_text(done * 1000.0 / static_cast<double>(elapsed_ms)) + "/s";
        return text;
    }
    // A file that grows while it is read does not go past 100%.
    const std::uint64_t shown = done < total ? done : total;
    // The cast truncates, so 999 of 1000 shows 99%; a total of 0 must not reach the division.
    const int percent = total == 0 ? 100 : static_cast<int>(shown * 100.0 / total);
    char head[8];
    std::snprintf(head, sizeof head, "%3d%%", percent);
    std::string text = std::string(head) + "  " + byte_size_text(static_cast<double>(done)) +
                       " of " + byte_size_text(static_cast<double>(total));
    if (elapsed_ms >= PROGRESS_INTERVAL_MS)
        text += "  " + byte_size_text(done * 1000.0 / static_cast<double>(elapsed_ms)) + "/s";
    return text;
}

// start_ms_ is set by calling clock_, so clock_ must stay declared before it in the class.
ProgressDisplay::ProgressDisplay(std::uint64_t total, Clock clock, Writer write)
    : total_(total),
      clock_(clock ? clock : steady_milliseconds),
      write_(write ? write : write_to_stderr),
      start_ms_(clock_()) {}

void ProgressDisplay::advanced(std::uint64_t done) {
    done_ = done;
    if (total_ == UNKNOWN_SIZE && done <= PROGRESS_MIN_FILE_SIZE) return;
    const std::uint64_t now = clock_();
    // The first draw skips the wait. done_ is already stored, so a redraw shows the newest count
    // even when this update is dropped.
    if (ever_drawn_ && now - drawn_ms_ < PROGRESS_INTERVAL_MS) return;
    draw(done, now);
}

void ProgressDisplay::redraw() {
    if (ever_drawn_) draw(done_, clock_());
}

void ProgressDisplay::draw(std::uint64_t done, std::uint64_t now) {
    const std::string text = progress_text(done, total_, now - start_ms_);
    // Blanks cover what is left of a longer line drawn before.
    const std::size_t cover = width_ > text.size() ? width_ - text.size() : 0;
    // With 30 columns covered and 27 characters of text, three blanks wipe the tail and three
    // backspaces return the cursor to the text's end.
    write_("\r" + text + std::string(cover, ' ') + std::string(cover, '\b'));
    width_ = std::max(width_, text.size());  // what the line now covers
    drawn_ms_ = now;
    ever_drawn_ = true;
}

bool ProgressDisplay::erase() {
    // ever_drawn_ and drawn_ms_ are left alone here, so the next update still keeps the interval.
    if (width_ == 0) return false;
    write_("\r" + std::string(width_, ' ') + "\r");
    width_ = 0;
    return true;
}

}  // namespace velmorat
