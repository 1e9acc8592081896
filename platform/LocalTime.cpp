/*
 * Turns calendar dates into 100-ns tick counts and back by whole-day arithmetic. FromCivil takes
 * the day count from 1970, shifts it to start at year 1 and adds the time of day; FormatIso8601
 * undoes the same shift before splitting days into a date. NowTicks passes the broken-down local
 * time through FromCivil, so its ticks share that epoch.
 */
#include "platform/LocalTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {

// Days from 1970-01-01 to the given civil date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    year -= month <= 2 ? 1 : 0;
    // Integer division truncates toward zero, so negative years are shifted first to round down.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // Month 3 becomes 0. For 31 December: (153 * 9 + 2) / 5 + 31 - 1 = 305, counted from 1 March
    // as 0.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Leap days are taken out before dividing by 365. Day 1460 is the first leap day: (1460 - 1) /
    // 365 = 3, where plain division would give 4.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverse of the month formula above: day 305 gives index 9, which is December, and then day
    // 31.
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kDaysBeforeUnixEpoch = 719162;

}  // namespace

int64_t LocalTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int64_t fractionTicks) {
    const int64_t days = DaysFromCivil(year, month, day) + kDaysBeforeUnixEpoch;
    const int64_t seconds = int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return days * kTicksPerDay + seconds * kTicksPerSecond + fractionTicks;
}

int64_t LocalTime::NowTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch());
    const std::time_t wholeSeconds = static_cast<std::time_t>(duration_cast<seconds>(sinceEpoch).count());
    // The nanoseconds left after the whole seconds, in 100-ns ticks.
    const int64_t fraction = (sinceEpoch.count() - int64_t{wholeSeconds} * 1'000'000'000) / 100;
    std::tm local{};
    localtime_r(&wholeSeconds, &local);
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec, fraction);
}

std::string LocalTime::FormatIso8601(int64_t ticks) {
    const int64_t days = ticks / kTicksPerDay;
    const int64_t ofDay = ticks % kTicksPerDay;
    const Civil date = CivilFromDays(days - kDaysBeforeUnixEpoch);
    const int64_t seconds = ofDay / kTicksPerSecond;
    const int64_t fraction = ofDay % kTicksPerSecond;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02lld:%02lld:%02lld", static_cast<long long>(date.year),
                  date.month, date.day, static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    std::string result = text;
    if (fraction == 0) return result;
    std::snprintf(text, sizeof text, ".%07lld", static_cast<long long>(fraction));
    // The fraction is not 0 here, so the loop stops at a nonzero digit: 5000000 gives ".5000000",
    // then ".5".
    std::string digits = text;
    while (digits.back() == '0') digits.pop_back();
    return result + digits;
}

}  // namespace platform
