// The event memory: 31 hands out the next two undelivered events, 32 reads the record at an
// address, 33 answers the pointer. The controller also records what the program does to it: the
// commands that erase, enrol and bar keys, set the clock or write parameters add their events.
#include "CommandFamilies.h"

#include <utility>

namespace zrt::sim {

namespace {

std::optional<Bytes> ReadNewEvents(ControllerState& state, const Bytes&) {
    state.events.CatchUpDoorEvents();
    return state.events.TakeNewEvents();
}

std::optional<Bytes> ReadRecord(ControllerState& state, const Bytes& payload) {
    EventMemory& events = state.events;
    events.CatchUpDoorEvents();
    int address = payload[0] << 8 | payload[1];
    if (events.misaddressed == address)
        ++address;
    const EventMemory::Record record = events.RecordAt(address);
    return Bytes(record.begin(), record.end());
}

std::optional<Bytes> ReadPointer(ControllerState& state, const Bytes&) {
    state.events.CatchUpDoorEvents();
    const int pointer = state.events.Pointer();
    return Bytes{static_cast<std::uint8_t>(pointer >> 8),
                 static_cast<std::uint8_t>(pointer & 0xFF)};
}

// Which event a program command leaves, and whether its payload starts with a key index.
struct ProgramEvent {
    std::uint8_t command;
    std::uint8_t code;
    bool keyIndexFirst;
};

constexpr ProgramEvent ProgramEvents[] = {
    {0x68, 0x52, true},  // erase key
    {0x52, 0x53, false}, // erase all keys
    {0x63, 0x54, false}, // enrol new key
    {0x64, 0x54, true},  // enrol key at position
    {0x66, 0x55, false}, // enrol master key
    {0x69, 0x56, true},  // set key status
    {0xF2, 0x57, false}, // write a configuration register
};

constexpr std::uint8_t CommandWriteClock = 0xF9;
constexpr std::uint8_t DateChangedOld = 0x50;
constexpr std::uint8_t DateChangedNew = 0x51;

// The key number of a payload that starts with the key index.
std::uint16_t KeyNumber(const Bytes& payload) {
    if (payload.size() < 2)
        return 0;
    return static_cast<std::uint16_t>((payload[0] << 8 | payload[1]) + 1);
}

// Runs the command's own handler; when the controller answered, its event is added.
void RecordAfter(CommandTable& table, std::uint8_t command,
                 std::function<void(ControllerState&, const Bytes&)> record) {
    const CommandEntry* entry = table.Find(command);
    if (entry == nullptr)
        return;
    CommandEntry served = *entry;
    table.Register(command, served.payloadLength,
                   [handler = std::move(served.handler), record = std::move(record)](
                       ControllerState& state, const Bytes& payload) -> std::optional<Bytes> {
                       std::optional<Bytes> reply = handler(state, payload);
                       if (reply)
                           record(state, payload);
                       return reply;
                   });
}

} // namespace

void RegisterEventCommands(CommandTable& table) {
    table.Register(0x31, 1, ReadNewEvents); // 00
    table.Register(0x32, 3, ReadRecord);    // address high, address low, 00
    table.Register(0x33, 1, ReadPointer);   // 00
}

void RecordProgramEvents(CommandTable& table) {
    for (const ProgramEvent& event : ProgramEvents) {
        RecordAfter(table, event.command, [event](ControllerState& state, const Bytes& payload) {
            state.events.Add(event.code, event.keyIndexFirst ? KeyNumber(payload) : 0);
        });
    }
    // The clock record: year − 2000, month, day, day of the week, hours, minutes, seconds.
    RecordAfter(table, CommandWriteClock, [](ControllerState& state, const Bytes& payload) {
        if (payload.size() < 7)
            return;
        state.events.Add(DateChangedOld, 0);
        state.events.SetClock(EventTime{payload[0] + 2000, payload[1], payload[2], payload[4],
                                        payload[5], payload[6]});
        state.events.Add(DateChangedNew, 0);
    });
}

} // namespace zrt::sim
