// Everything one visit read from the controller, part by part: what a part did not deliver is
// empty, and the parts that were not read say why. The findings, the JSON form, the report and
// the archive all work from this one record, so the window and zrt say the same.
#pragma once

#include "archive/ArchiveTypes.h"
#include "config/core/MaintenanceValues.h"
#include "config/core/ParametersValues.h"
#include "config/core/ProblemsChain.h"
#include "events/core/EventRow.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <optional>
#include <vector>

namespace zrt::visit {

// The parts of a visit, in the order they are read.
enum class VisitPart { Clock, Problems, Maintenance, Keys, Events, Parameters, Functions };
inline constexpr std::array<VisitPart, 7> VisitParts{
    VisitPart::Clock,  VisitPart::Problems,   VisitPart::Maintenance, VisitPart::Keys,
    VisitPart::Events, VisitPart::Parameters, VisitPart::Functions};

// "clock", "problems", …: the part's name in the JSON form and the archive.
QString PartName(VisitPart part);
// "часовник", "проблеми и напомняния", …: the part in a sentence.
QString PartCaption(VisitPart part);

// The identification of the controller, as the archive files it.
using ControllerIdentity = archive::ControllerIdentity;
// "A100-0100".
QString ModelCode(const ControllerIdentity& controller);

struct ClockReading {
    QDateTime controller;
    // The computer's clock when the controller's was read.
    QDateTime computer;
};

struct MaintenanceReading {
    std::array<QString, config::MaintenanceFieldCount> fields;
    // The rows the model's maintenance type shows (every row without one).
    QList<bool> criteriaShown;
    QList<bool> countersShown;
};

struct KeysReading {
    int total = 0;
    int active = 0;
    // The model's key capacity (KeysMax); 0 when the model names none.
    int capacity = 0;
};

struct EventsReading {
    // The controller's event pointer: the events stored, until the memory wraps.
    int pointer = 0;
    // The last events read for the report, oldest first, holders' names filled in.
    std::vector<events::EventRow> last;
};

struct ParametersReading {
    config::ParametersEntries entries;
    QStringList keyPositions;
};

struct FunctionsReading {
    std::bitset<24> on;
    // The captions of the functions the model has, by number (empty for one it hides).
    QStringList names;
};

struct NotRead {
    VisitPart part;
    QString reason;
};

struct VisitReading {
    ControllerIdentity controller;
    QString site;
    QString technician;
    // When the visit's read began.
    QDateTime started;
    std::optional<ClockReading> clock;
    std::optional<config::ProblemBits> problems;
    std::optional<MaintenanceReading> maintenance;
    std::optional<KeysReading> keys;
    std::optional<EventsReading> events;
    std::optional<ParametersReading> parameters;
    std::optional<FunctionsReading> functions;
    // The parts the model has that did not come, with the reason.
    std::vector<NotRead> notRead;
    // The parts the model or profile does not have: not asked for.
    std::vector<VisitPart> notOffered;
};

// ISO 8601 with the computer's offset written out (+02:00), never "Z" or none.
QString IsoTime(const QDateTime& when);

} // namespace zrt::visit
