/*
 * Checks the conversion between civil dates, tick counts and ISO 8601 text, and that the current
 * time follows the local clock. A tick is 100 ns, counted from the start of year 1, so midnight on
 * 0001-01-01 is 0.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/LocalTime.h"

namespace {

using platform::LocalTime;

// The fraction is in ticks: 5'000'000 of the 10'000'000 in a second print as ".5", a single tick
// as ".0000001", and zero prints no fraction.
struct CivilCase {
    int year, month, day, hour, minute, second;
    int64_t fraction;
    int64_t ticks;
    const char* iso;
};

TEST(LocalTime, TicksAndIsoTextOfKnownDates) {
    const CivilCase cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, "0001-01-01T00:00:00"},
        {1970, 1, 1, 0, 0, 0, 0, 621355968000000000, "1970-01-01T00:00:00"},
        {2000, 2, 29, 23, 59, 59, 0, 630874655990000000, "2000-02-29T23:59:59"},
        {2024, 12, 31, 12, 30, 5, 5'000'000, 638712450055000000, "2024-12-31T12:30:05.5"},
        {2025, 3, 1, 8, 0, 0, 1, 638764128000000001, "2025-03-01T08:00:00.0000001"},
    };
    for (const CivilCase& c : cases) {
        SCOPED_TRACE(c.iso);
        const int64_t ticks = LocalTime::FromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second, c.fraction);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(LocalTime::FormatIso8601(ticks), c.iso);
    }
}

TEST(LocalTime, OneDayIsExactlyItsTicks) {
    const int64_t start = LocalTime::FromCivil(2025, 2, 28, 21, 15, 0);
    // 2025 is not a leap year, so 28 February is followed by 1 March.
    EXPECT_EQ(LocalTime::FormatIso8601(start + 86400 * LocalTime::kTicksPerSecond), "2025-03-01T21:15:00");
}

TEST(LocalTime, NowIsTheLocalWallClock) {
    const std::time_t before = std::time(nullptr);
    const int64_t now = LocalTime::NowTicks();
    std::tm local{};
    localtime_r(&before, &local);
    // tm counts years from 1900 and months from 0. The whole seconds of the earlier reading give a
    // lower bound.
    const int64_t expected = LocalTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                                  local.tm_min, local.tm_sec);
    // The clock read after `before` lies within a few seconds of it, whatever the zone.
    EXPECT_GE(now, expected);
    EXPECT_LT(now, expected + 5 * LocalTime::kTicksPerSecond);
}

}  // namespace
