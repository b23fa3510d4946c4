// The controller's configuration registers 01 to 3F, one byte each, with the values a controller
// in service holds: key position, programmable functions, timings, event mask, maintenance
// criteria, counters in the thousands and three service dates.
#pragma once

#include <array>
#include <cstdint>

namespace zrt::sim {

struct ConfigurationRegisters {
    static constexpr int First = 0x01;
    static constexpr int Last = 0x3F;

    // Register 04 carries programmable functions 16 to 23 and, in its top three bits, the
    // service requests.
    static constexpr int FunctionsAndRequests = 0x04;
    // Battery change and maintenance visit dates: year minus 2000, month, day.
    static constexpr int BatteryDate = 0x3A;
    static constexpr int MaintenanceDate = 0x3D;
    // The operation counters, 1D to 30.
    static constexpr int FirstCounter = 0x1D;
    static constexpr int LastCounter = 0x30;

    // Indexed by register number; cell 00 stands for no register and stays 0.
    std::array<std::uint8_t, Last + 1> cells = Defaults();

    // A register outside 01 to 3F reads as 00.
    std::uint8_t Read(int number) const;
    // A register outside 01 to 3F keeps nothing.
    void Write(int number, std::uint8_t value);

    static std::array<std::uint8_t, Last + 1> Defaults();

    bool operator==(const ConfigurationRegisters&) const = default;
};

} // namespace zrt::sim
