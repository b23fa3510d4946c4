/*
 * Keeps a running clock and converts its time to and from the seven-byte record and text. The
 * clock stores the time it was set to and a steady-clock mark, and works out the present only when
 * asked. Records, text and the computer's time all become a ClockTime through Compose, which
 * refuses impossible dates.
 */
#include "ControllerClock.h"

#include <cstdio>
#include <ctime>

namespace zrt::sim {

using namespace std::chrono;

namespace {

constexpr int YearBase = 2000;

std::optional<ClockTime> Compose(int year, unsigned month, unsigned day, int hour, int minute,
                                 int second) {
    const year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                              std::chrono::day{day}};
    // The time fields need their own limits, because the sum below would quietly carry hour 25
    // into the next day. A date such as 2023-02-29 fails ok().
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return std::nullopt;
    return local_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

} // namespace

ControllerClock::ControllerClock() : ControllerClock(ComputerLocalTime()) {}

ControllerClock::ControllerClock(ClockTime start) : setTo_(start), setAt_(steady_clock::now()) {}

ClockTime ControllerClock::Now() const {
    // The steady clock ignores changes to the computer's time; a started second is not counted.
    return setTo_ + duration_cast<seconds>(steady_clock::now() - setAt_);
}

void ControllerClock::Set(ClockTime time) {
    // Both members change together, or the time elapsed since the earlier mark would be added to
    // the new time.
    setTo_ = time;
    setAt_ = steady_clock::now();
}

ClockTime ComputerLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A leap second, 60, is held at 59 because Compose would return nothing for it and the result
    // is dereferenced.
    return *Compose(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                    static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min,
                    local.tm_sec < 60 ? local.tm_sec : 59);
}

ClockRecord ToClockRecord(ClockTime time) {
    // Rounding down to the day leaves the time since midnight in time - day. For Friday 2025-06-20
    // the record starts 25, 6, 20, 6, since c_encoding counts from 0 for Sunday.
    const local_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{time - day};
    return ClockRecord{
        static_cast<std::uint8_t>(static_cast<int>(date.year()) - YearBase),
        static_cast<std::uint8_t>(static_cast<unsigned>(date.month())),
        static_cast<std::uint8_t>(static_cast<unsigned>(date.day())),
        static_cast<std::uint8_t>(weekday{day}.c_encoding() + 1),
        static_cast<std::uint8_t>(clock.hours().count()),
        static_cast<std::uint8_t>(clock.minutes().count()),
        static_cast<std::uint8_t>(clock.seconds().count()),
    };
}

std::optional<ClockTime> FromClockRecord(const ClockRecord& record) {
    return Compose(YearBase + record[0], record[1], record[2], record[4], record[5], record[6]);
}

std::optional<ClockTime> ParseClockTime(const std::string& text) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int used = 0;
    // %n is not counted among the six conversions. It catches a bad tail: 2025-06-20T08:00:0x
    // converts six fields but uses only 18 characters.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2u-%2uT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                    &second, &used) != 6 ||
        used != 19)
        return std::nullopt;
    return Compose(year, month, day, hour, minute, second);
}

std::string ClockTimeText(ClockTime time) {
    const local_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

} // namespace zrt::sim
