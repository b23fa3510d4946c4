// What the configuration program reads and writes in the controller besides its keys: the
// configuration registers, the clock, the problem and reminder word (command 22) and the maximum
// cycle count (command 23), and how a register write takes effect.
#pragma once

#include "ConfigurationRegisters.h"
#include "ControllerClock.h"

#include <cstdint>

namespace zrt::sim {

// Bits of the problem and reminder word: condition n is bit n - 1.
namespace problem {
inline constexpr std::uint16_t WrongKey = 0x0001;
inline constexpr std::uint16_t BatteryLow = 0x0008;
inline constexpr std::uint16_t BatteryReminder = 0x0010;
inline constexpr std::uint16_t MaintenanceReminder = 0x0080;
inline constexpr std::uint16_t StopWithoutMaintenance = 0x0100;
inline constexpr std::uint16_t MainInspection = 0x0800;
} // namespace problem

// Service request bits of register 04.
namespace request {
inline constexpr std::uint8_t ClearErrors = 0x20;
inline constexpr std::uint8_t BatteryChanged = 0x40;
inline constexpr std::uint8_t MaintenanceDone = 0x80;
inline constexpr std::uint8_t All = ClearErrors | BatteryChanged | MaintenanceDone;
} // namespace request

struct Configuration {
    // A wrong key was shown, and the battery is due (it was changed in 2024).
    static constexpr std::uint16_t DefaultProblems = problem::WrongKey | problem::BatteryReminder;
    // 1000 units of 256 cycles: 256000 cycles.
    static constexpr std::uint16_t DefaultMaximumCycles = 0x03E8;

    ConfigurationRegisters registers;
    std::uint16_t problems = DefaultProblems;
    std::uint16_t maximumCycles = DefaultMaximumCycles;
    ControllerClock clock;

    bool operator==(const Configuration&) const = default;
};

// Stores the value as the controller does. Service request bits written to register 04 are
// carried out at once (clearing the errors empties the problem word; a battery change clears
// the battery conditions and dates the change today; a maintenance visit clears the maintenance
// conditions, zeroes the counters and dates the visit today) and then read back as 0.
void WriteRegister(Configuration& configuration, int number, std::uint8_t value);

} // namespace zrt::sim
