// Key memory and internal memory: 10 reads a key memory word, E1 writes one, 00 reads an internal
// memory byte, F0 writes one, 57 answers the number of stored and of active keys.
#include "CommandFamilies.h"

namespace zrt::sim {

namespace {

std::uint8_t High(int value) {
    return static_cast<std::uint8_t>((value >> 8) & 0xFF);
}
std::uint8_t Low(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

std::size_t KeyAddress(const Bytes& payload) {
    return (static_cast<std::size_t>(payload[0]) << 8) | payload[1];
}

// The word's second byte wraps to address 0 at the end of the 16-bit key memory.
std::size_t Following(std::size_t address) {
    return (address + 1) % KeyMemory::KeyMemorySize;
}

std::optional<Bytes> ReadKeyWord(ControllerState& state, const Bytes& payload) {
    const std::size_t address = KeyAddress(payload);
    const auto& memory = state.keys.keyBytes;
    return Bytes{memory[address], memory[Following(address)]};
}

std::optional<Bytes> WriteKeyWord(ControllerState& state, const Bytes& payload) {
    const std::size_t address = KeyAddress(payload);
    auto& memory = state.keys.keyBytes;
    memory[address] = payload[2];
    memory[Following(address)] = payload[3];
    return Bytes{payload[2], payload[3]};
}

std::optional<Bytes> ReadInternalByte(ControllerState& state, const Bytes& payload) {
    return Bytes{state.keys.internal[payload[0]], 0x00};
}

std::optional<Bytes> WriteInternalByte(ControllerState& state, const Bytes& payload) {
    state.keys.internal[payload[0]] = payload[1];
    return Bytes{payload[1], 0x00};
}

std::optional<Bytes> KeyCounts(ControllerState& state, const Bytes&) {
    const int stored = state.keys.StoredKeys();
    const int active = state.keys.ActiveKeys();
    return Bytes{High(stored), Low(stored), High(active), Low(active)};
}

} // namespace

void RegisterMemoryCommands(CommandTable& table) {
    table.Register(0x10, 3, ReadKeyWord);       // address high, address low, 00
    table.Register(0xE1, 5, WriteKeyWord);      // address high, address low, two bytes, 00
    table.Register(0x00, 1, ReadInternalByte);  // address
    table.Register(0xF0, 3, WriteInternalByte); // address, value, 00
    table.Register(0x57, 1, KeyCounts);         // 00
}

} // namespace zrt::sim
