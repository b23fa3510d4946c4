// Configuration registers and flags: 02 reads a register and the one after it, F2 writes one
// register (and carries out the service requests of register 04), 22 answers the problem and
// reminder word, 23 the maximum cycle count in units of 256 cycles.
#include "CommandFamilies.h"

namespace zrt::sim {

namespace {

Bytes Word(std::uint16_t word) {
    return Bytes{static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)};
}

std::optional<Bytes> ReadRegisters(ControllerState& state, const Bytes& payload) {
    const ConfigurationRegisters& registers = state.configuration.registers;
    return Bytes{registers.Read(payload[0]), registers.Read(payload[0] + 1)};
}

std::optional<Bytes> WriteRegisterCommand(ControllerState& state, const Bytes& payload) {
    WriteRegister(state.configuration, payload[0], payload[1]);
    return Bytes{state.configuration.registers.Read(payload[0]), 0x00};
}

std::optional<Bytes> ProblemsAndReminders(ControllerState& state, const Bytes&) {
    return Word(state.configuration.problems);
}

std::optional<Bytes> MaximumCycles(ControllerState& state, const Bytes&) {
    return Word(state.configuration.maximumCycles);
}

} // namespace

void RegisterConfigurationCommands(CommandTable& table) {
    table.Register(0x02, 1, ReadRegisters);        // first register
    table.Register(0xF2, 3, WriteRegisterCommand); // register, value, 00
    table.Register(0x22, 1, ProblemsAndReminders); // 00
    table.Register(0x23, 1, MaximumCycles);        // 00
}

} // namespace zrt::sim
