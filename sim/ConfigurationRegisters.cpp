#include "ConfigurationRegisters.h"

namespace zrt::sim {

namespace {

bool Exists(int number) {
    return number >= ConfigurationRegisters::First && number <= ConfigurationRegisters::Last;
}

} // namespace

std::uint8_t ConfigurationRegisters::Read(int number) const {
    return Exists(number) ? cells[static_cast<std::size_t>(number)] : 0x00;
}

void ConfigurationRegisters::Write(int number, std::uint8_t value) {
    if (Exists(number))
        cells[static_cast<std::size_t>(number)] = value;
}

std::array<std::uint8_t, ConfigurationRegisters::Last + 1> ConfigurationRegisters::Defaults() {
    std::array<std::uint8_t, Last + 1> r{};
    r[0x01] = 0x06; // key position 7: 999 keys
    r[0x02] = 0x03; // functions 0, 1: automatic mode, automatic relock
    r[0x03] = 0x60; // functions 13, 14: door monitoring, door control
    r[0x04] = 0x01; // function 16: holding unlock; no service request
    r[0x07] = 0x06; // door may stay open 30 s
    r[0x08] = 0x05; // buzzer 5 s
    r[0x09] = 0xA5; // unlock button on
    r[0x0A] = 0x0F; // relock after 15 s
    r[0x0C] = 0xFF; // event kinds 1 to 8 recorded
    r[0x0D] = 0x0F; // event kinds 9 to 12 recorded
    r[0x10] = 0x18; // battery reminder after 360 days
    r[0x11] = 0x0C; // maintenance reminder after 180 days
    r[0x12] = 0x18; // stop without maintenance after 360 days
    r[0x14] = 0xC8; // 13-14: maintenance reminder after 51200 cycles
    r[0x15] = 0x01; // 15-16: stop after 76800 cycles
    r[0x16] = 0x2C;
    r[0x17] = 0x05; // reminder after 5 consecutive problem cycles
    r[0x18] = 0x0A; // stop after 10
    r[0x1A] = 0x64; // 19-1A: reminder after 100 problem cycles in all
    r[0x1C] = 0xC8; // 1B-1C: stop after 200
    r[0x1E] = 0x30; // 1D-1F: 12345 unlocking attempts
    r[0x1F] = 0x39;
    r[0x21] = 0x30; // 20-22: 12303 unlocked
    r[0x22] = 0x0F;
    r[0x24] = 0x2A; // 23-24: 42 unlocking problems
    r[0x25] = 0x01; // one consecutive unlocking problem now
    r[0x26] = 0x03; // three at most
    r[0x28] = 0x2F; // 27-29: 12190 locking attempts
    r[0x29] = 0x9E;
    r[0x2B] = 0x2F; // 2A-2C: 12160 locked
    r[0x2C] = 0x80;
    r[0x2E] = 0x1E; // 2D-2E: 30 locking problems
    r[0x30] = 0x02; // two consecutive locking problems at most
    r[0x37] = 0x13; // installed 2019-4-15
    r[0x38] = 0x04;
    r[0x39] = 0x0F;
    r[0x3A] = 0x18; // battery changed 2024-3-7
    r[0x3B] = 0x03;
    r[0x3C] = 0x07;
    r[0x3D] = 0x19; // maintenance visit 2025-6-20
    r[0x3E] = 0x06;
    r[0x3F] = 0x14;
    return r;
}

} // namespace zrt::sim
