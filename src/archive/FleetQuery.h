// The fleet as a service company sees it: every controller in the archive with its last download,
// its last visit and what that visit raised, the battery and maintenance due dates and the days
// left to them, its events of the last seven days and the days since it was last downloaded,
// the most urgent first. Two queries (the controllers with their counts, the findings of each
// one's last visit) whatever the size of the fleet; the rest is worked out here, against `now`.
#pragma once

#include "archive/ArchiveTypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zrt::archive {

class EventArchive;

// In order of urgency, the least urgent first. A controller never visited is looked at before
// one whose last visit found everything in order, since nothing is known of it.
enum class FleetState { Ok, NoVisit, Soon, Overdue, Problem };

// A battery or maintenance date this close is "soon", as a visit's findings say it.
inline constexpr qint64 FleetSoonDays = 30;
// The events counted as recent: today and the six days before it.
inline constexpr int RecentDays = 7;

// A dated service (battery change, maintenance) as the last visit found it.
struct ServiceDue {
    bool known = false; // the last visit had a finding on it
    QDate due;          // invalid when the controller's date made none
    std::optional<qint64> daysLeft;
    FleetState state = FleetState::Ok;
};

struct FleetRow {
    QString site;
    ControllerIdentity controller;
    QDateTime lastDownload; // invalid: never downloaded
    std::optional<qint64> daysSinceDownload;
    QDateTime lastVisit; // invalid: never visited
    QString technician;
    // What the last visit raised that was not in order, besides the two dated services.
    QStringList problems;
    ServiceDue battery;
    ServiceDue maintenance;
    qint64 recentEvents = 0;
    FleetState state = FleetState::NoVisit;
};

// "ok", "noVisit", "soon", "overdue", "problem": a state in machine output.
QString FleetStateName(FleetState state);
// "наред", "без преглед", "скоро", "просрочено", "проблем".
QString FleetStateWord(FleetState state);

// The state of a service due in `daysLeft` days (negative: overdue).
FleetState DueState(qint64 daysLeft);

// The most urgent first: by state (problem, overdue, soon, no visit, ok); then by the fewest
// days left to a battery or maintenance date (none last); then by the most days since the last
// download (never downloaded first); then by site, model, version, production date, QC mark.
void SortByUrgency(std::vector<FleetRow>& rows);

class FleetQuery {
public:
    explicit FleetQuery(EventArchive& archive) : archive_(archive) {}

    // Every controller of the archive, most urgent first, as it stands at `now` (the computer's
    // time). Nothing with `error` set on failure.
    std::optional<std::vector<FleetRow>> Rows(const QDateTime& now, QString* error);

private:
    EventArchive& archive_;
};

} // namespace zrt::archive
