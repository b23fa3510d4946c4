// Identification: 20 answers model and version as two 16-bit words, 21 answers the production
// date (years since 2000, month, day) and the QC mark, one byte each.
#include "CommandFamilies.h"

namespace zrt::sim {

namespace {

std::uint8_t High(std::uint16_t word) {
    return static_cast<std::uint8_t>(word >> 8);
}
std::uint8_t Low(std::uint16_t word) {
    return static_cast<std::uint8_t>(word & 0xFF);
}

std::optional<Bytes> ModelAndVersion(ControllerState& state, const Bytes&) {
    const Identification& id = state.identification;
    return Bytes{High(id.model), Low(id.model), High(id.version), Low(id.version)};
}

std::optional<Bytes> ProductionDate(ControllerState& state, const Bytes&) {
    const Identification& id = state.identification;
    return Bytes{static_cast<std::uint8_t>(id.year - 2000), static_cast<std::uint8_t>(id.month),
                 static_cast<std::uint8_t>(id.day), static_cast<std::uint8_t>(id.qualityMark)};
}

} // namespace

void RegisterIdentificationCommands(CommandTable& table) {
    table.Register(0x20, 1, ModelAndVersion);
    table.Register(0x21, 1, ProductionDate);
}

} // namespace zrt::sim
