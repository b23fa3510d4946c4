/*
 * Builds the set of chains and callbacks that one visit run reads through, taking them from
 * windows that already exist. The chains come straight from the windows, while the key counts,
 * their clearing and the check for unsaved new events are small lambdas over window controls.
 * Those lambdas hold references, so the windows must outlive the returned value.
 */
#include "visit/ui/WindowChains.h"

#include "config/ui/ClockWindow.h"
#include "config/ui/FunctionsWindow.h"
#include "config/ui/MaintenanceWindow.h"
#include "config/ui/ParametersWindow.h"
#include "config/ui/ProblemsWindow.h"
#include "events/ui/EventMemoryWindow.h"
#include "keys/ui/KeysWindow.h"

#include <QLineEdit>

namespace zrt::visit {

VisitChains ChainsOfWindows(config::TForm29& clock, config::TForm21& problems,
                            config::TForm23& maintenance, keys::TForm30& keys,
                            events::TForm25& eventMemory, config::TForm22& parameters,
                            config::TForm20& functions,
                            std::function<settings::ActiveSettings()> active) {
    const auto counts = [&keys]() -> std::optional<keys::KeyCounts> {
        // This flag is local to the lambda and unrelated to the settings callback of the same
        // name. toInt clears it for an empty or non-numeric box, so one unreadable count makes the
        // whole result nothing.
        bool total = false;
        bool active = false;
        const keys::KeyCounts read{keys.Controls().Edit1->text().toInt(&total),
                                   keys.Controls().Edit4->text().toInt(&active)};
        return total && active ? std::optional(read) : std::nullopt;
    };
    // Emptied boxes make the count callback return nothing until the window shows numbers again.
    const auto forget = [&keys] {
        keys.Controls().Edit1->clear();
        keys.Controls().Edit4->clear();
    };
    // New events are handed out once: a table of them that is not saved yet is not replaced.
    const auto eventsHeld = [&eventMemory] {
        // An empty string means the table may be replaced.
        return eventMemory.Chain().Mode() == events::ReadMode::NewEvents &&
                       eventMemory.Table().rowCount() > 0
                   ? QStringLiteral("в „Памет“ има прочетени нови събития: запишете таблицата и "
                                    "я изчистете, преди прегледът да я замени")
                   : QString();
    };
    // Positional: the order has to follow VisitChains.
    return {clock.Chain(),
            problems.Chain(),
            maintenance.Chain(),
            keys.Operations(),
            counts,
            forget,
            eventMemory.Chain(),
            eventMemory.Table(),
            parameters.Chain(),
            functions.Chain(),
            std::move(active),
            {},
            eventsHeld};
}

} // namespace zrt::visit
