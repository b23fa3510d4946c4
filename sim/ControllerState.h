// What the simulated controller knows about itself. Command families read and change it; a new
// family adds its own member here (the key memory, for example) so that every family that serves
// the same data reads the same object.
#pragma once

#include "Configuration.h"
#include "EventMemory.h"
#include "KeyMemory.h"
#include "KeyReader.h"

#include <cstdint>

namespace zrt::sim {

// Answers of the identification commands: model and version, production date, QC mark.
struct Identification {
    std::uint16_t model = 0xA100;
    std::uint16_t version = 0x0100;
    int year = 2007;
    int month = 3;
    int day = 28;
    int qualityMark = 1;
};

struct ControllerState {
    Identification identification;
    KeyMemory keys;
    Configuration configuration;
    KeyReader reader;
    EventMemory events;
};

} // namespace zrt::sim
