/*
 * Applies a register write to the configuration: request bits in one register first act on the
 * problem word, counters and dates, then the remaining bits are stored like any other value.
 */
#include "Configuration.h"

namespace zrt::sim {

namespace {

// Copies only the first three bytes of the clock record, into three consecutive registers.
void StoreToday(Configuration& configuration, int firstRegister) {
    const ClockRecord today = ToClockRecord(configuration.clock.Now());
    for (int i = 0; i < 3; ++i)
        configuration.registers.Write(firstRegister + i, today[static_cast<std::size_t>(i)]);
}

void PerformServiceRequests(Configuration& configuration, std::uint8_t requests) {
    // The requests are tested independently, so one value can carry several: 0xC0 runs both the
    // battery and the maintenance branch.
    if (requests & request::ClearErrors)
        configuration.problems = 0;
    if (requests & request::BatteryChanged) {
        configuration.problems &= ~(problem::BatteryLow | problem::BatteryReminder);
        StoreToday(configuration, ConfigurationRegisters::BatteryDate);
    }
    if (requests & request::MaintenanceDone) {
        configuration.problems &= ~(problem::MaintenanceReminder | problem::StopWithoutMaintenance |
                                    problem::MainInspection);
        for (int r = ConfigurationRegisters::FirstCounter; r <= ConfigurationRegisters::LastCounter;
             ++r)
            configuration.registers.Write(r, 0x00);
        StoreToday(configuration, ConfigurationRegisters::MaintenanceDate);
    }
}

} // namespace

void WriteRegister(Configuration& configuration, int number, std::uint8_t value) {
    if (number == ConfigurationRegisters::FunctionsAndRequests) {
        PerformServiceRequests(configuration, value & request::All);
        // Request bits are never stored: 0xE5 carries out all three requests and leaves 0x05 in
        // the register.
        value &= static_cast<std::uint8_t>(~request::All);
    }
    configuration.registers.Write(number, value);
}

} // namespace zrt::sim
