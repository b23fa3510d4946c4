// The key table as the configuration program works on it, one key at a time: 6D reads a
// position's type and status, 68 erases a key, 52 erases every key, 69 sets a status, 63, 64 and
// 66 enrol the next key touched to the reader (a new key, the key at a position, the master key),
// 6E identifies the key held at the reader. Keys travel as their index, the key number - 1, high
// byte first. The counts (57) are the memory family's.
#include "CommandFamilies.h"
#include "KeyTable.h"

namespace zrt::sim {

namespace {

int KeyNumberOf(const Bytes& payload) {
    return ((payload[0] << 8) | payload[1]) + 1;
}

Bytes IndexBytes(int keyNumber) {
    const int index = keyNumber - 1;
    return {static_cast<std::uint8_t>((index >> 8) & 0xFF),
            static_cast<std::uint8_t>(index & 0xFF)};
}

Bytes Acknowledgement(const Bytes& payload) {
    return {payload[0], payload[1]};
}

void AwaitKey(ControllerState& state, EnrolKind kind, int keyNumber = 0) {
    state.reader.pending = PendingEnrolment{
        kind, keyNumber, std::chrono::steady_clock::now() + state.reader.enrolDelay};
}

std::optional<Bytes> ReadPosition(ControllerState& state, const Bytes& payload) {
    const int key = KeyNumberOf(payload);
    return Bytes{payload[0], payload[1], ReportedType(state, key), ReportedStatus(state.keys, key)};
}

std::optional<Bytes> EraseOne(ControllerState& state, const Bytes& payload) {
    if (const int key = KeyNumberOf(payload); InTable(state.keys, key))
        EraseKey(state.keys, key);
    return Acknowledgement(payload);
}

std::optional<Bytes> EraseAll(ControllerState& state, const Bytes& payload) {
    for (int key = 1; key <= state.keys.TableKeys(); ++key)
        EraseKey(state.keys, key);
    return Bytes{payload[0], 0x00};
}

std::optional<Bytes> SetKeyStatus(ControllerState& state, const Bytes& payload) {
    if (const int key = KeyNumberOf(payload); InTable(state.keys, key) && state.keys.IsStored(key))
        SetStatus(state.keys, key, payload[2]);
    return Acknowledgement(payload);
}

std::optional<Bytes> EnrolNew(ControllerState& state, const Bytes& payload) {
    AwaitKey(state, EnrolKind::NewKey);
    return Bytes{payload[0], 0x00};
}

std::optional<Bytes> EnrolAtPosition(ControllerState& state, const Bytes& payload) {
    AwaitKey(state, EnrolKind::AtPosition, KeyNumberOf(payload));
    return Acknowledgement(payload);
}

std::optional<Bytes> EnrolMaster(ControllerState& state, const Bytes& payload) {
    AwaitKey(state, EnrolKind::Master);
    return Bytes{payload[0], 0x00};
}

std::optional<Bytes> IdentifyPresented(ControllerState& state, const Bytes&) {
    const int key = state.reader.presentedKey;
    Bytes reply = IndexBytes(key);
    reply.push_back(ReportedType(state, key));
    reply.push_back(ReportedStatus(state.keys, key));
    return reply;
}

} // namespace

void RegisterKeyTableCommands(CommandTable& table) {
    table.Register(0x6D, 3, ReadPosition);      // index high, index low, 00
    table.Register(0x68, 3, EraseOne);          // index high, index low, 00
    table.Register(0x52, 1, EraseAll);          // 00
    table.Register(0x69, 3, SetKeyStatus);      // index high, index low, status
    table.Register(0x63, 1, EnrolNew);          // 00
    table.Register(0x64, 3, EnrolAtPosition);   // index high, index low, 00
    table.Register(0x66, 1, EnrolMaster);       // 00
    table.Register(0x6E, 1, IdentifyPresented); // 00

    // A key touched to the reader is in the table before any later command looks at it, whichever
    // family serves that command (the counts, keycopy's memory reads).
    for (int command = 0; command <= 0xFF; ++command) {
        const CommandEntry* entry = table.Find(static_cast<std::uint8_t>(command));
        if (entry == nullptr)
            continue;
        CommandHandler served = entry->handler;
        table.Register(static_cast<std::uint8_t>(command), entry->payloadLength,
                       [served](ControllerState& state, const Bytes& payload) {
                           TakeDueKey(state, std::chrono::steady_clock::now());
                           return served(state, payload);
                       });
    }
}

} // namespace zrt::sim
