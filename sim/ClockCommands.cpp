// The clock: 09 answers a byte 00 and the clock record, F9 sets the clock from a record. A record
// that holds no valid date and time is answered but leaves the clock as it was.
#include "CommandFamilies.h"

#include <algorithm>

namespace zrt::sim {

namespace {

std::optional<Bytes> ReadClock(ControllerState& state, const Bytes&) {
    const ClockRecord record = ToClockRecord(state.configuration.clock.Now());
    Bytes reply{0x00};
    reply.insert(reply.end(), record.begin(), record.end());
    return reply;
}

std::optional<Bytes> WriteClock(ControllerState& state, const Bytes& payload) {
    ClockRecord record{};
    std::copy(payload.begin(), payload.end(), record.begin());
    if (const std::optional<ClockTime> time = FromClockRecord(record))
        state.configuration.clock.Set(*time);
    return Bytes{};
}

} // namespace

void RegisterClockCommands(CommandTable& table) {
    table.Register(0x09, 1, ReadClock);  // 00
    table.Register(0xF9, 7, WriteClock); // the clock record
}

} // namespace zrt::sim
