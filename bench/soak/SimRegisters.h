// The simulator's configuration as its --dump-registers file shows it: the registers, and its
// clock projected from the moment the file was written to any later moment.
#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace zrt::soak {

struct SimRegisters {
    std::array<std::uint8_t, 0x40> registers{};
    // The controller's clock when the file was written (no time zone: held as UTC).
    QDateTime clock;
    QDateTime writtenAt;

    std::uint8_t Register(int number) const { return registers.at(std::size_t(number)); }
    // The controller's clock at `moment` (the computer's local time).
    QDateTime ClockAt(const QDateTime& moment) const;
};

std::optional<SimRegisters> ReadSimRegisters(const QString& path);

} // namespace zrt::soak
