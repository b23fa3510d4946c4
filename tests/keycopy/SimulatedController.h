// A zrt-sim process for keycopy's tests: started with its key memory options, reached through
// the real serial code on its pseudo-terminal with keycopy's line settings, and read back after
// it stops from the dump of its key memory.
#pragma once

#include "SimProcess.h"
#include "platform/PosixSerialPort.h"

#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zrt::keycopy::testing {

struct KeyDump {
    int keyLength = 0;
    std::array<std::uint8_t, 256> internal{};
    std::map<int, std::vector<std::uint8_t>> keys;

    // Key k as the memory holds it; all 0 when the dump does not list it.
    std::vector<std::uint8_t> Key(int keyNumber) const;
};

std::optional<KeyDump> ReadKeyDump(const QString& path);

class SimulatedController {
public:
    explicit SimulatedController(const QStringList& arguments);

    bool IsReady() const { return simulator_->IsReady() && port_.isOpen(); }
    QString ErrorText() const;
    QString LinkPath() const { return simulator_->LinkPath(); }
    qint64 ProcessId() const { return simulator_->ProcessId(); }
    platform::PosixSerialPort& Port() { return port_; }

    // Closes the port, stops the simulator and reads what its memory held.
    std::optional<KeyDump> StopAndDump();

private:
    QTemporaryDir folder_;
    QString dumpPath_;
    std::unique_ptr<testsim::SimProcess> simulator_;
    platform::PosixSerialPort port_;
};

} // namespace zrt::keycopy::testing
