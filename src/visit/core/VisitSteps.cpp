/*
 * Describes how each part of a visit is read, as a list of steps over the chains that do the
 * reading. The functions of a step stand in this order: whether the part is offered, why it may be
 * held back, the start, the check that the read succeeded, and the copy into the visit's record.
 * They capture VisitChains by value: its references still point at the caller's chains, which must
 * outlive the steps, while its std::function members are copied as they are when VisitStepsOver is
 * called, so they must be set before that.
 */
#include "visit/core/VisitSteps.h"

#include "config/core/ClockChain.h"
#include "config/core/FunctionsChain.h"
#include "config/core/MaintenanceChain.h"
#include "config/core/ParametersChain.h"
#include "config/core/ProblemsChain.h"
#include "events/core/EventReadChain.h"
#include "keys/core/KeyOperations.h"
#include "settings/Derivations.h"

#include <memory>

namespace zrt::visit {

namespace {

VisitStep ClockStep(const VisitChains& c) {
    // The clock arrives by signal, so a shared holder carries it from the handler to the functions
    // of the step and lives as long as one of them does.
    auto read = std::make_shared<std::optional<ClockReading>>();
    // Connected once for each step built and kept as long as the clock chain lives. The computer's
    // time is taken in the handler, next to the controller's, so that the two can be compared.
    QObject::connect(
        &c.clock, &config::ClockChain::ClockRead, &c.clock,
        [read](const config::ClockValue& value) {
            *read = ClockReading{QDateTime(value.date, value.time), QDateTime::currentDateTime()};
        });
    return {VisitPart::Clock,
            [c] { return c.active().Timer; },
            {},
            [c, read] {
                // Drops the value of an earlier read; otherwise the check below would hold even if
                // this read delivered nothing.
                read->reset();
                return c.clock.Read();
            },
            [read] { return read->has_value(); },
            [read](VisitReading& r) { r.clock = *read; }};
}

VisitStep ProblemsStep(const VisitChains& c) {
    return {VisitPart::Problems,
            [c] { return c.active().ProblemsAndReminders; },
            {},
            [c] {
                c.problems.Read();
                // Running and already Read both count as started, so a read that ends within the
                // call is not taken for a failed start.
                return c.problems.IsRunning() ||
                       c.problems.Status() == config::CurrentSettingsStatus::Read;
            },
            [c] { return c.problems.Status() == config::CurrentSettingsStatus::Read; },
            [c](VisitReading& r) { r.problems = c.problems.Problems(); }};
}

VisitStep MaintenanceStep(const VisitChains& c) {
    return {VisitPart::Maintenance,
            [c] { return c.active().Profilactic; },
            {},
            [c] {
                c.maintenance.ReadAll();
                return c.maintenance.IsRunning();
            },
            [c] { return c.maintenance.AllRead(); },
            [c](VisitReading& r) {
                const settings::ActiveSettings active = c.active();
                MaintenanceReading m;
                for (std::size_t i = 0; i < m.fields.size(); ++i)
                    m.fields[i] = c.maintenance.FieldTexts()[i];
                // Both lists of shown rows come from the same copy of the active settings, so they
                // agree with each other.
                m.criteriaShown = settings::MaintenanceRowsShown(
                    active.Profilactic, active.CriteriaFlags, config::CriteriaCount);
                m.countersShown = settings::MaintenanceRowsShown(
                    active.Profilactic, active.CounterFlags, config::CountersCount);
                r.maintenance = m;
            }};
}

VisitStep KeysStep(const VisitChains& c) {
    return {VisitPart::Keys,
            {},
            {},
            [c] {
                // The success check asks just whether counts are there, so old ones have to go
                // before the read or they would pass for new.
                c.forgetKeyCounts();
                return c.keyOperations.ReadKeyCounts();
            },
            [c] { return c.keyCounts().has_value(); },
            [c](VisitReading& r) {
                // Dereferenced without a test, so this relies on the check above having held. A
                // negative KeysMax, say -1, is stored as 0, which stands for no capacity named.
                const keys::KeyCounts counts = *c.keyCounts();
                r.keys = KeysReading{counts.total, counts.active, std::max(0, c.active().KeysMax)};
            }};
}

VisitStep EventsStep(const VisitChains& c) {
    return {VisitPart::Events,
            [c] { return c.active().Memory; },
            c.eventsHeld,
            [c] {
                // The number is asked for here and again when the rows are copied, so it has to
                // keep its value until the run is over.
                return c.events.ReadLastEvents(QString::number(c.lastEvents())) ==
                       events::StartResult::Started;
            },
            [c] { return c.events.PointerKnown() && !c.events.Reading(); },
            [c](VisitReading& r) {
                EventsReading e;
                e.pointer = c.events.CurPoint();
                // With 0 events asked for, the table may still hold rows of an earlier read; those
                // are dropped below and the pointer alone is kept.
                e.last = c.eventTable.Rows();
                if (c.lastEvents() == 0)
                    e.last.clear();
                r.events = e;
            }};
}

VisitStep ParametersStep(const VisitChains& c) {
    return {VisitPart::Parameters,
            [c] { return c.active().Parameters; },
            {},
            [c] {
                const settings::ActiveSettings active = c.active();
                c.parameters.Open(active.KeyPositions, active.UsedKeys);
                c.parameters.Read();
                return c.parameters.IsRunning();
            },
            [c] { return c.parameters.Status() == config::ParametersStatus::Read; },
            [c](VisitReading& r) {
                // The position as the window shows it: the list's item, or the controller's own.
                config::ParametersEntries entries = c.parameters.Entries();
                // Changes a copy, so the chain's own entries keep the position they had.
                entries.keyPosition = c.parameters.KeyPositionItem();
                r.parameters = ParametersReading{entries, c.parameters.KeyPositionItems()};
            }};
}

VisitStep FunctionsStep(const VisitChains& c) {
    return {VisitPart::Functions,
            [c] { return c.active().ProgramFunction > 0; },
            {},
            [c] {
                // As the window does when it opens: its read leaves the state to the caller.
                c.functions.ClearFunctions();
                // A Read status left by an earlier run would satisfy the check below even if this
                // read failed.
                c.functions.SetStatus(config::CurrentSettingsStatus::NotRead);
                c.functions.Read();
                return c.functions.IsRunning();
            },
            [c] { return c.functions.Status() == config::CurrentSettingsStatus::Read; },
            [c](VisitReading& r) {
                FunctionsReading f;
                // Function n goes to bit n, counted from 0. The bitset throws for a position above
                // 23, so FunctionCount may not exceed 24.
                for (int n = 0; n < config::FunctionCount; ++n)
                    f.on.set(static_cast<std::size_t>(n), c.functions.Function(n));
                f.names = c.active().FunctionNames;
                r.functions = f;
            }};
}

} // namespace

// Keeps the order of VisitParts; a new part needs its place in both.
std::vector<VisitStep> VisitStepsOver(const VisitChains& chains) {
    return {ClockStep(chains),  ProblemsStep(chains),   MaintenanceStep(chains), KeysStep(chains),
            EventsStep(chains), ParametersStep(chains), FunctionsStep(chains)};
}

} // namespace zrt::visit
