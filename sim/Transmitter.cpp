/*
 * Turns batches of bytes into a queue of timed deliveries on one shared line. Send appends at the
 * back, no earlier than the last arrival already planned, so the queue stays ordered by due time
 * and TakeDue can stop at the first byte not yet due.
 */
#include "Transmitter.h"

#include <algorithm>

namespace zrt::sim {

void Transmitter::Send(const Bytes& bytes, TimePoint readyAt, Duration byteTime, Traffic traffic,
                       bool burst) {
    const TimePoint start = std::max(readyAt, LineFreeAt());
    const auto count = static_cast<Duration::rep>(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto position = static_cast<Duration::rep>(i);
        const TimePoint startsAt = start + byteTime * position;
        // With a byte time of 2 ms, three bytes starting at 0 fall due at 2, 4 and 6 ms; as a
        // burst all three fall due at 6.
        const TimePoint dueAt = burst ? start + byteTime * count : startsAt + byteTime;
        queue_.push_back(Scheduled{bytes[i], burst ? start : startsAt, dueAt, traffic});
    }
}

Bytes Transmitter::TakeDue(TimePoint now) {
    Bytes due;
    while (!queue_.empty() && queue_.front().dueAt <= now) {
        due.push_back(queue_.front().byte);
        // Kept because LineFreeAt falls back on it once the queue is empty.
        lastDue_ = queue_.front().dueAt;
        queue_.pop_front();
    }
    return due;
}

void Transmitter::WithdrawIdleNotStartedBy(TimePoint moment) {
    std::erase_if(queue_, [moment](const Scheduled& scheduled) {
        // The bytes of a burst share one start, so it stays or goes whole.
        return scheduled.traffic == Traffic::Idle && scheduled.startsAt > moment;
    });
}

std::optional<TimePoint> Transmitter::NextDue() const {
    if (queue_.empty())
        return std::nullopt;
    return queue_.front().dueAt;
}

bool Transmitter::NextEndsExchange() const {
    return queue_.size() == 1 && queue_.front().traffic == Traffic::Exchange;
}

bool Transmitter::HoldsExchangeBytes() const {
    return std::any_of(queue_.begin(), queue_.end(), [](const Scheduled& scheduled) {
        return scheduled.traffic == Traffic::Exchange;
    });
}

TimePoint Transmitter::LineFreeAt() const {
    return queue_.empty() ? lastDue_ : queue_.back().dueAt;
}

} // namespace zrt::sim
