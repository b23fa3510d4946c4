// The seven-byte clock record in which a date and time travel between the program and the
// controller, every byte a plain binary number: year − 2000, month, day, day of the week
// (1 = Sunday … 7 = Saturday), hours, minutes, seconds. Pure functions, so that a reply that does
// not hold a valid date and time is refused before anything shows it.
#pragma once

#include "protocol/FrameCodec.h"

#include <QDate>
#include <QTime>
#include <optional>
#include <string_view>

namespace zrt::config {

// The years the record's year byte can carry.
inline constexpr int FirstClockYear = 2000;
inline constexpr int LastClockYear = 2255;

struct ClockValue {
    QDate date;
    QTime time; // whole seconds

    bool operator==(const ClockValue&) const = default;
};

// 1 = Sunday, 2 = Monday … 7 = Saturday.
int ControllerDayOfWeek(const QDate& date);

// The record of a date and time; the year byte is the year − 2000 kept to one byte.
protocol::Bytes ClockRecordOf(const ClockValue& value);

// The reply to 09: eight data bytes, one unused byte ahead of the record. The day of the week it
// carries is not looked at. Nothing when the reply is too short or its numbers do not form a
// valid date and time (month 13, day 0, hour 24 …).
std::optional<ClockValue> DecodeClockReply(std::string_view replyHex);

} // namespace zrt::config
