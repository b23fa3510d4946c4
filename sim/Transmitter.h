// The controller's side of the line as a schedule: every queued byte gets the moment it has fully
// arrived at the program, one byte time after the line became free (11 bits at 9600 baud; zero
// time without pacing). Bytes of the exchange and idle traffic share the one line, so an idle
// unit that has already started finishes before an echo, and one that has not yet started can be
// withdrawn.
#pragma once

#include "CommandTable.h"

#include <chrono>
#include <deque>
#include <optional>

namespace zrt::sim {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Duration = Clock::duration;

// 1 start bit, 8 data bits, 2 stop bits at 9600 baud.
inline constexpr Duration WireByteTime =
    std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(11'000'000'000LL / 9600));

enum class Traffic { Exchange, Idle };

class Transmitter {
public:
    // Queues bytes that may not start before readyAt. A burst is handed over whole when its last
    // byte would have arrived, so a reader never sees half of it.
    void Send(const Bytes& bytes, TimePoint readyAt, Duration byteTime, Traffic traffic,
              bool burst = false);

    // Bytes whose moment has come, in line order.
    Bytes TakeDue(TimePoint now);

    // Withdraws idle bytes that would start after the given moment.
    void WithdrawIdleNotStartedBy(TimePoint moment);

    std::optional<TimePoint> NextDue() const;
    // The next byte is the last one queued and belongs to the exchange: the byte the program's
    // wait for an echo or a reply ends on.
    bool NextEndsExchange() const;
    bool Empty() const { return queue_.empty(); }
    bool HoldsExchangeBytes() const;

    // When the last queued byte will have arrived (or the last byte taken, if none is queued).
    TimePoint LineFreeAt() const;

private:
    struct Scheduled {
        std::uint8_t byte;
        TimePoint startsAt;
        TimePoint dueAt;
        Traffic traffic;
    };

    std::deque<Scheduled> queue_;
    TimePoint lastDue_{};
};

} // namespace zrt::sim
