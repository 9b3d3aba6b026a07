/*
 * Checks the conversion of a clock reading in seconds and nanoseconds to unsigned milliseconds,
 * and that now_ms follows the wall clock.
 */
#include "support/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace tolvane {
namespace {

// Each reading becomes seconds × 1000 plus whole milliseconds of the nanoseconds. For example, 1 s
// and 999999999 ns give 1000 + 999 = 1999, with the spare nanoseconds dropped. Any reading before
// the epoch gives 0.
TEST(Clock, MillisecondsFromAReading) {
    struct Case {
        int64_t seconds, nanoseconds;
        uint64_t want;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, 999999999, 1999},
        {-1, 0, 0},
        {-1, 999999999, 0},  // still before the epoch
        {INT64_MIN, 0, 0},
        {1700000000, 123456789, 1700000000123},
        {INT64_MAX, 0, uint64_t(INT64_MAX) * 1000u},  // wraps, unsigned
    };
    for (const auto& c : cases)
        EXPECT_EQ(ms_from_timespec(c.seconds, c.nanoseconds), c.want)
            << c.seconds << "s " << c.nanoseconds << "ns";
}

TEST(Clock, NowIsTheWallClock) {
    const uint64_t before = uint64_t(std::time(nullptr)) * 1000;
    const uint64_t now = now_ms();
    // One second is added because std::time drops the fraction of the second that now_ms keeps.
    const uint64_t after = (uint64_t(std::time(nullptr)) + 1) * 1000;
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

}  // namespace
}  // namespace tolvane
