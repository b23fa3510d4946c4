// How a simulator run behaves: the line between frames, pacing, faults, and the controller's
// identity. Filled from the command line (SimulatorCommandLine.h) or directly by tests.
#pragma once

#include "ControllerState.h"
#include "FaultKind.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zrt::sim {

enum class SyncType { Net, IButton, Rfid };

// A fault on one exchange (counted from 1 over all request frames), or on every exchange.
struct FaultRule {
    FaultKind kind = FaultKind::None;
    std::optional<int> exchange;
};

struct SimulatorOptions {
    std::string linkPath;
    SyncType sync = SyncType::Net;
    ControllerState state;
    bool pacing = true;
    std::chrono::milliseconds turnaround{2};
    std::vector<FaultRule> faults;
    // When set, each exchange is faulted with this probability instead of always.
    std::optional<double> faultRate;
    // When set, the line goes dead once this many writes (F2, F9) have been answered: no echo,
    // no reply and no idle traffic from then on, and nothing sent reaches the controller, as
    // when the cable is pulled in the middle of a write.
    std::optional<int> silentAfterWrites;
    std::uint64_t seed = 1;
    bool log = false;
    // When set, the configuration is kept in this file while the simulator runs.
    std::string registerDumpPath;
};

} // namespace zrt::sim
