// The controller's real-time clock: it runs on from the moment it was set, knows no time zone,
// and travels as the seven-byte clock record (year minus 2000, month, day, day of the week with
// 1 for Sunday, hours, minutes, seconds; plain binary).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace zrt::sim {

using ClockTime = std::chrono::local_seconds;
using ClockRecord = std::array<std::uint8_t, 7>;

class ControllerClock {
public:
    // Set to the computer's local time.
    ControllerClock();
    explicit ControllerClock(ClockTime start);

    ClockTime Now() const;
    void Set(ClockTime time);

    bool operator==(const ControllerClock&) const = default;

private:
    ClockTime setTo_;
    std::chrono::steady_clock::time_point setAt_;
};

ClockTime ComputerLocalTime();

ClockRecord ToClockRecord(ClockTime time);
// Nothing when the record holds no valid date and time; its day of the week is not looked at.
std::optional<ClockTime> FromClockRecord(const ClockRecord& record);

// YYYY-MM-DDTHH:MM:SS; nothing when the text is not one.
std::optional<ClockTime> ParseClockTime(const std::string& text);
std::string ClockTimeText(ClockTime time);

} // namespace zrt::sim
