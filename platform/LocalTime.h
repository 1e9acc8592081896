#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

/// The local date and time as the stores keep it: 100-nanosecond ticks since
/// 0001-01-01T00:00:00 in the proleptic Gregorian calendar, read on the local wall clock (no zone).
class LocalTime {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    /// The current local date and time.
    static int64_t NowTicks();
    /// Ticks of a civil date and time; `month` 1 to 12, `day` 1 to 31.
    static int64_t FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                             int64_t fractionTicks = 0);
    /// ISO-8601 local time, "YYYY-MM-DDTHH:MM:SS" followed by the fraction of a second when there is
    /// one (up to seven digits, trailing zeros dropped).
    static std::string FormatIso8601(int64_t ticks);
};

/// Where an SDK reads the local time; tests pass a fixed one.
using LocalClock = std::function<int64_t()>;

}  // namespace platform
