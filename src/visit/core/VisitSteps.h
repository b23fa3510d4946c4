// The steps of a visit over the chains that read each part: the windows' own chains in the
// program, chains of its own in zrt (HeadlessVisit). Which parts the model or profile has comes
// from the active settings, as the toolbar decides which windows open.
#pragma once

#include "visit/core/VisitChain.h"

#include "keys/core/KeyCommands.h"
#include "settings/ActiveSettings.h"

#include <functional>
#include <optional>

namespace zrt::config {
class ClockChain;
class FunctionsChain;
class MaintenanceChain;
class ParametersChain;
class ProblemsChain;
} // namespace zrt::config
namespace zrt::keys {
class KeyOperations;
}
namespace zrt::events {
class EventReadChain;
class EventTableModel;
} // namespace zrt::events

namespace zrt::visit {

struct VisitChains {
    config::ClockChain& clock;
    config::ProblemsChain& problems;
    config::MaintenanceChain& maintenance;
    keys::KeyOperations& keyOperations;
    // The key counts the last 57 delivered, and forgetting them before a new read.
    std::function<std::optional<keys::KeyCounts>()> keyCounts;
    std::function<void()> forgetKeyCounts;
    events::EventReadChain& events;
    events::EventTableModel& eventTable;
    config::ParametersChain& parameters;
    config::FunctionsChain& functions;
    std::function<settings::ActiveSettings()> active;
    // How many of the last events the events part reads besides the pointer (0: the pointer
    // alone).
    std::function<int()> lastEvents;
    // Why the event table may not be replaced now (empty or unset: it may).
    std::function<QString()> eventsHeld = {};
};

std::vector<VisitStep> VisitStepsOver(const VisitChains& chains);

} // namespace zrt::visit
