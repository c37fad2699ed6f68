// The progress line: its text, at most ten redraws a second, and nothing
// left on the screen once it is erased.
#include "app/progress_display.h"

#include <gtest/gtest.h>

namespace velmorat {
namespace {

std::uint64_t g_now = 0;
std::string g_screen;  // every byte the display writes

std::uint64_t fake_clock() { return g_now; }
void capture(const std::string& text) { g_screen += text; }

TEST(ProgressDisplay, Text) {
    const std::uint64_t MiB = 1 << 20;
    EXPECT_EQ(progress_text(0, 100 * MiB, 0), "  0%  0 B of 100.0 MiB");
    EXPECT_EQ(progress_text(50 * MiB, 100 * MiB, 1000), " 50%  50.0 MiB of 100.0 MiB  50.0 MiB/s");
    EXPECT_EQ(progress_text(3 * 1024 * MiB, 3 * 1024 * MiB, 2000),
              "100%  3.0 GiB of 3.0 GiB  1.5 GiB/s");
    // a file that grew while it was read
    EXPECT_EQ(progress_text(200 * MiB, 100 * MiB, 50), "100%  200.0 MiB of 100.0 MiB");
    // a pipe, whose size is not known: bytes and throughput only
    EXPECT_EQ(progress_text(80 * MiB, UNKNOWN_SIZE, 50), "80.0 MiB");
    EXPECT_EQ(progress_text(80 * MiB, UNKNOWN_SIZE, 2000), "80.0 MiB  40.0 MiB/s");
    EXPECT_EQ(byte_size_text(1023), "1023 B");
    EXPECT_EQ(byte_size_text(1536), "1.5 KiB");
}

TEST(ProgressDisplay, RedrawnAtMostEveryHundredMillisecondsAndErasedWithoutTrace) {
    const std::uint64_t MiB = 1 << 20;
    g_now = 1000;
    g_screen.clear();
    {
        ProgressDisplay display(100 * MiB, fake_clock, capture);
        std::vector<std::string> draws;
        for (const auto& [ms, done] :
             std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1000, 1 * MiB},
                                                                  {1050, 2 * MiB},
                                                                  {1099, 3 * MiB},
                                                                  {1100, 4 * MiB},
                                                                  {1150, 5 * MiB},
                                                                  {1250, 6 * MiB},
                                                                  {1349, 7 * MiB}}) {
            g_now = ms;
            g_screen.clear();
            display.advanced(done);
            if (!g_screen.empty()) draws.push_back(g_screen);
        }
        ASSERT_EQ(draws.size(), 3u);
        EXPECT_EQ(draws[0], "\r  1%  1.0 MiB of 100.0 MiB");
        EXPECT_EQ(draws[1], "\r  4%  4.0 MiB of 100.0 MiB  40.0 MiB/s");
        EXPECT_EQ(draws[2], "\r  6%  6.0 MiB of 100.0 MiB  24.0 MiB/s");
        g_screen.clear();
        display.erase();
        EXPECT_EQ(g_screen, "\r" + std::string(draws[2].size() - 1, ' ') + "\r");
        g_screen.clear();
        display.erase();  // nothing more to take away
        EXPECT_EQ(g_screen, "");

        // a shorter line covers the rest of the longer one before it
        g_now = 1500;
        display.advanced(100 * MiB);
        g_screen.clear();
        g_now = 60000;
        display.advanced(100 * MiB);
        const std::string shorter = "100%  100.0 MiB of 100.0 MiB  1.7 MiB/s";
        const std::string longer = "100%  100.0 MiB of 100.0 MiB  200.0 MiB/s";
        ASSERT_EQ(g_screen.substr(0, shorter.size() + 1), "\r" + shorter) << g_screen;
        EXPECT_EQ(g_screen, "\r" + shorter + std::string(longer.size() - shorter.size(), ' ') +
                                std::string(longer.size() - shorter.size(), '\b'));
        g_screen.clear();
    }
    // the display goes when its owner does
    EXPECT_EQ(g_screen.front(), '\r');
    EXPECT_EQ(g_screen.back(), '\r');
}

TEST(ProgressDisplay, OfUnknownSizeOnlyOnceLargeAndRedrawnAfterAMessage) {
    const std::uint64_t MiB = 1 << 20;
    g_now = 1000;
    g_screen.clear();
    ProgressDisplay display(UNKNOWN_SIZE, fake_clock, capture);
    display.advanced(0);
    display.advanced(PROGRESS_MIN_FILE_SIZE);
    EXPECT_EQ(g_screen, "");
    g_now = 2000;
    display.advanced(PROGRESS_MIN_FILE_SIZE + 16 * MiB);
    EXPECT_EQ(g_screen, "\r80.0 MiB  80.0 MiB/s");
    g_screen.clear();
    EXPECT_TRUE(display.erase());
    EXPECT_FALSE(display.erase());
    g_screen.clear();
    // at once, whatever the interval
    g_now = 2001;
    display.redraw();
    EXPECT_EQ(g_screen, "\r80.0 MiB  79.9 MiB/s");
    g_screen.clear();
}

}  // namespace
}  // namespace velmorat
