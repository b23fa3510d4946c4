/*
 * Builds the fleet list by reading the controllers first and then laying the findings of each
 * one's last visit over them. The first query makes one row per controller, in the NoVisit state,
 * and a map from controller id to its place in the list. The second raises each visited row's
 * state to the worst of its findings, with dated services judged anew against today rather than as
 * stored. Sorting comes last, since it depends on the final states and day counts.
 */
#include "archive/FleetQuery.h"

#include "archive/ArchiveQuery.h"
#include "archive/EventArchive.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

namespace zrt::archive {

namespace {

// Subqueries rather than joins keep one row per controller and stop downloads and events from
// multiplying each other's counts. MAX over no downloads is NULL, which later reads as an invalid
// time.
const QString ControllersQuery = QStringLiteral(
    "SELECT c.id, s.name, c.model, c.version, c.production_date, c.qc_mark, "
    "(SELECT MAX(d.downloaded_at) FROM downloads d WHERE d.controller_id = c.id), "
    "(SELECT COUNT(*) FROM events e WHERE e.controller_id = c.id AND e.occurred_at >= ? AND "
    "e.occurred_at < ?) FROM controllers c JOIN sites s ON s.id = c.site_id");

// A controller has at most one visit at a given time, so the MAX picks a single visit. The LEFT
// JOIN still returns it when it has no findings.
const QString LastVisitsQuery = QStringLiteral(
    "SELECT v.controller_id, v.visited_at, v.technician, f.topic, f.state, f.reason, f.due_on "
    "FROM visits v LEFT JOIN visit_findings f ON f.visit_id = v.id WHERE v.visited_at = "
    "(SELECT MAX(w.visited_at) FROM visits w WHERE w.controller_id = v.controller_id) "
    "ORDER BY v.controller_id, f.position");

FleetState StoredState(const QString& name) {
    if (name == QLatin1String("problem"))
        return FleetState::Problem;
    if (name == QLatin1String("overdue"))
        return FleetState::Overdue;
    if (name == QLatin1String("soon"))
        return FleetState::Soon;
    // A name not listed above counts as in order and so cannot raise a row's state.
    return FleetState::Ok;
}

// A service's state as of today: from its due date when the visit gave one, else as the visit
// found it (a date the controller held that makes no day).
ServiceDue ServiceOf(const QString& state, const QString& dueOn, const QDate& today) {
    ServiceDue service{true, QDate::fromString(dueOn, Qt::ISODate), std::nullopt,
                       StoredState(state)};
    // A due date seven days past gives -7 and Overdue, even if the visit stored "soon".
    if (service.due.isValid()) {
        service.daysLeft = today.daysTo(service.due);
        service.state = DueState(*service.daysLeft);
    }
    return service;
}

// Overdue days are negative and so count as nearest: -5 and 40 give -5. Empty when neither service
// has a valid date.
std::optional<qint64> NearestDue(const FleetRow& row) {
    std::optional<qint64> nearest;
    for (const ServiceDue* service : {&row.battery, &row.maintenance}) {
        if (service->daysLeft && (!nearest || *service->daysLeft < *nearest))
            nearest = service->daysLeft;
    }
    return nearest;
}

// Values are bound by position, so they must follow the order of the question marks in the text.
bool Run(QSqlQuery& query, const QString& text, const QVariantList& values, QString* why) {
    query.setForwardOnly(true);
    if (!query.prepare(text)) {
        *why = query.lastError().text();
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    *why = query.lastError().text();
    return false;
}

} // namespace

QString FleetStateName(FleetState state) {
    switch (state) {
    case FleetState::Ok:
        return QStringLiteral("ok");
    case FleetState::NoVisit:
        return QStringLiteral("noVisit");
    case FleetState::Soon:
        return QStringLiteral("soon");
    case FleetState::Overdue:
        return QStringLiteral("overdue");
    case FleetState::Problem:
        return QStringLiteral("problem");
    }
    return {};
}

QString FleetStateWord(FleetState state) {
    switch (state) {
    case FleetState::Ok:
        return QStringLiteral("наред");
    case FleetState::NoVisit:
        return QStringLiteral("без преглед");
    case FleetState::Soon:
        return QStringLiteral("скоро");
    case FleetState::Overdue:
        return QStringLiteral("просрочено");
    case FleetState::Problem:
        return QStringLiteral("проблем");
    }
    return {};
}

// The limits are inclusive: -1 is Overdue, 0 and 30 are Soon, 31 is Ok.
FleetState DueState(qint64 daysLeft) {
    if (daysLeft < 0)
        return FleetState::Overdue;
    return daysLeft <= FleetSoonDays ? FleetState::Soon : FleetState::Ok;
}

void SortByUrgency(std::vector<FleetRow>& rows) {
    static constexpr qint64 Never = std::numeric_limits<qint64>::max();
    // The tuple sorts ascending, so state and days since download are negated: Problem (4) becomes
    // -4 and precedes Overdue at -3, and 90 days precede 3. Never stands in for a missing number,
    // placing a missing due date last and a missing download first.
    const auto key = [](const FleetRow& row) {
        return std::tuple(-static_cast<int>(row.state), NearestDue(row).value_or(Never),
                          -row.daysSinceDownload.value_or(Never), row.site, row.controller.model,
                          row.controller.version, row.controller.productionDate,
                          row.controller.qcMark);
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const FleetRow& a, const FleetRow& b) { return key(a) < key(b); });
}

std::optional<std::vector<FleetRow>> FleetQuery::Rows(const QDateTime& now, QString* error) {
    QSqlDatabase db = archive_.Database();
    if (!db.isOpen()) {
        *error = QStringLiteral("Архивът не е отворен");
        return std::nullopt;
    }
    const QDate today = now.date();
    QSqlQuery query(db);
    QString why;
    std::vector<FleetRow> rows;
    std::map<qint64, std::size_t> byId;
    // The window is half open. With RecentDays at 7 it runs from six days before today up to, but
    // not including, tomorrow.
    if (!Run(query, ControllersQuery,
             {DayText(today.addDays(1 - RecentDays)), DayText(today.addDays(1))}, &why)) {
        *error =
            archive_.Failed(QStringLiteral("списъкът с контролери не може да бъде прочетен"), why);
        return std::nullopt;
    }
    while (query.next()) {
        FleetRow row;
        row.site = query.value(1).toString();
        row.controller = {query.value(2).toString(), query.value(3).toString(),
                          query.value(4).toString(), query.value(5).toInt()};
        row.lastDownload = QDateTime::fromString(query.value(6).toString(), Qt::ISODate);
        // The stored time is UTC, so it is made local before its date is taken: 22:30 UTC is
        // already the next day at +03:00.
        if (row.lastDownload.isValid())
            row.daysSinceDownload = row.lastDownload.toLocalTime().date().daysTo(today);
        row.recentEvents = query.value(7).toLongLong();
        // Keeps an index, not a pointer, because the vector may move its rows as it grows.
        byId.emplace(query.value(0).toLongLong(), rows.size());
        rows.push_back(std::move(row));
    }
    if (!Run(query, LastVisitsQuery, {}, &why)) {
        *error = archive_.Failed(QStringLiteral("прегледите не могат да бъдат прочетени"), why);
        return std::nullopt;
    }
    while (query.next()) {
        const auto found = byId.find(query.value(0).toLongLong());
        // The two queries run separately, so a visit may belong to a controller the first did not
        // return.
        if (found == byId.end())
            continue;
        FleetRow& row = rows[found->second];
        // The visit's columns repeat on each of its findings, so they are taken once. The state
        // must drop from NoVisit to Ok here, or the max below would leave a visit with everything
        // in order at NoVisit.
        if (!row.lastVisit.isValid()) {
            row.lastVisit = QDateTime::fromString(query.value(1).toString(), Qt::ISODate);
            row.technician = query.value(2).toString();
            row.state = FleetState::Ok;
        }
        if (query.value(3).isNull())
            continue;
        const QString topic = query.value(3).toString();
        const QString state = query.value(4).toString();
        FleetState raised = StoredState(state);
        if (topic == QLatin1String("battery") || topic == QLatin1String("maintenance")) {
            ServiceDue& service = topic == QLatin1String("battery") ? row.battery : row.maintenance;
            service = ServiceOf(state, query.value(6).toString(), today);
            // The recomputed state replaces the stored one, so a service found "ok" at the visit
            // can make the row Overdue today.
            raised = service.state;
        } else if (raised != FleetState::Ok) {
            row.problems << query.value(5).toString();
        }
        // Relies on FleetState being declared from least to most urgent.
        row.state = std::max(row.state, raised);
    }
    SortByUrgency(rows);
    return rows;
}

} // namespace zrt::archive
