/*
 * Keeps service visits and their findings in two tables of the archive's database and reads them
 * back as nested records. A store runs as one write transaction: the site and controller are
 * resolved through the archive, then the visit row goes in, then a row for each finding. Reading
 * flattens the same tables into one joined result and folds its rows back into visits, relying on
 * the sort order. The due_on column used here comes from FleetMigration, so that migration must
 * have run too.
 */
#include "archive/FindingsStore.h"

#include "archive/ArchiveDriver.h"

#include "archive/EventArchive.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zrt::archive {

namespace {

// Only the key type differs between the two lists; the findings' key has its own parameter because
// it can be wider than the visits' key. UNIQUE (controller_id, visited_at) is what lets Insert
// find a visit by that pair.
QStringList FindingsTables(const QString& serial, const QString& bigSerial) {
    return {
        QStringLiteral("CREATE TABLE visits (id %1 PRIMARY KEY, controller_id INTEGER NOT NULL "
                       "REFERENCES controllers (id), visited_at TEXT NOT NULL, technician TEXT "
                       "NOT NULL, state TEXT NOT NULL, UNIQUE (controller_id, visited_at))")
            .arg(serial),
        QStringLiteral("CREATE TABLE visit_findings (id %1 PRIMARY KEY, visit_id INTEGER NOT "
                       "NULL REFERENCES visits (id), position INTEGER NOT NULL, topic TEXT NOT "
                       "NULL, state TEXT NOT NULL, reason TEXT NOT NULL, UNIQUE (visit_id, "
                       "position))")
            .arg(bigSerial),
        QStringLiteral("CREATE INDEX visits_by_time ON visits (visited_at)"),
    };
}

// Qt binds a null text as NULL: an unnamed technician is an empty text, as the columns want.
QString Text(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

bool Run(QSqlQuery& query, QString* why) {
    if (query.exec())
        return true;
    *why = query.lastError().text();
    return false;
}

} // namespace

// The first list uses INTEGER PRIMARY KEY, which SQLite fills in by itself; the second uses
// PostgreSQL's SERIAL types for the same effect.
Migration FindingsMigration(int version) {
    return {version, FindingsTables(QStringLiteral("INTEGER"), QStringLiteral("INTEGER")),
            FindingsTables(QStringLiteral("SERIAL"), QStringLiteral("BIGSERIAL"))};
}

bool FindingsStore::Store(const VisitRecord& visit, QString* error) {
    QSqlDatabase db = archive_.Database();
    if (!db.isOpen()) {
        *error = QStringLiteral("Архивът не е отворен");
        return false;
    }
    QString why;
    if (!BeginWrite(db, archive_.kind_, &why)) {
        *error = archive_.Failed(QStringLiteral("записът не може да започне"), why);
        return false;
    }
    // One query for the whole store, alive until the transaction has ended, as the events'
    // store keeps it.
    QSqlQuery query(db);
    const bool written = Insert(query, visit, &why);
    // Insert can return with a SELECT still active, as when the visit was already there; finishing
    // it releases the result before the commit or rollback.
    query.finish();
    // A failed commit is rolled back like a failed insert, so a site or controller made for this
    // visit goes with it.
    if (!written || !CommitWrite(db, &why)) {
        db.rollback();
        *error =
            archive_.Failed(QStringLiteral("прегледът не е записан, архивът е както преди"), why);
        return false;
    }
    return true;
}

// Returns true both for a newly written visit and for one already present; in the second case the
// given findings are not compared or added.
bool FindingsStore::Insert(QSqlQuery& query, const VisitRecord& visit, QString* why) {
    const std::optional<qint64> siteId = archive_.SiteId(query, visit.site, why);
    // A failed site lookup skips the controller lookup, so both failures end at the one check
    // below.
    const std::optional<qint64> controllerId =
        siteId ? archive_.ControllerId(query, *siteId, visit.controller, why) : std::nullopt;
    if (!controllerId)
        return false;
    query.prepare(
        QStringLiteral("SELECT id FROM visits WHERE controller_id = ? AND visited_at = ?"));
    query.addBindValue(*controllerId);
    query.addBindValue(visit.visitedAt);
    if (!Run(query, why))
        return false;
    // A visit the archive already has is kept as it was.
    if (query.next())
        return true;
    query.prepare(
        QStringLiteral("INSERT INTO visits (controller_id, visited_at, technician, state) "
                       "VALUES (?, ?, ?, ?)"));
    query.addBindValue(*controllerId);
    query.addBindValue(visit.visitedAt);
    query.addBindValue(Text(visit.technician));
    query.addBindValue(Text(visit.state));
    if (!Run(query, why))
        return false;
    // Reads the new key back by the unique pair, which works alike on both databases and needs no
    // last-insert id from the driver.
    query.prepare(
        QStringLiteral("SELECT id FROM visits WHERE controller_id = ? AND visited_at = ?"));
    query.addBindValue(*controllerId);
    query.addBindValue(visit.visitedAt);
    if (!Run(query, why) || !query.next())
        return false;
    const qint64 visitId = query.value(0).toLongLong();
    for (std::size_t position = 0; position < visit.findings.size(); ++position) {
        const StoredFinding& finding = visit.findings[position];
        query.prepare(QStringLiteral("INSERT INTO visit_findings (visit_id, position, topic, "
                                     "state, reason, due_on) VALUES (?, ?, ?, ?, ?, ?)"));
        query.addBindValue(visitId);
        // Positions count from 0 in the vector's order; Visits and the fleet query sort by them to
        // restore it.
        query.addBindValue(static_cast<int>(position));
        query.addBindValue(Text(finding.topic));
        query.addBindValue(Text(finding.state));
        query.addBindValue(Text(finding.reason));
        // A finding without a due date stores a typed NULL, which Visits reads back as an empty
        // string.
        query.addBindValue(finding.dueOn.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                   : QVariant(finding.dueOn));
        if (!Run(query, why))
            return false;
    }
    return true;
}

std::optional<std::vector<VisitRecord>> FindingsStore::Visits(const QString& site, QString* error) {
    QSqlQuery query(archive_.Database());
    query.setForwardOnly(true);
    // The LEFT JOIN keeps a visit without findings as one row whose finding columns are NULL.
    // Sorting by v.id after the time keeps each visit's rows together even when two controllers
    // were visited at the same moment.
    query.prepare(
        QStringLiteral("SELECT v.id, s.name, c.model, c.version, c.production_date, c.qc_mark, "
                       "v.visited_at, v.technician, v.state, f.topic, f.state, f.reason, f.due_on "
                       "FROM visits v JOIN controllers c ON c.id = v.controller_id "
                       "JOIN sites s ON s.id = c.site_id "
                       "LEFT JOIN visit_findings f ON f.visit_id = v.id ") +
        (site.isEmpty() ? QString() : QStringLiteral("WHERE s.name = ? ")) +
        QStringLiteral("ORDER BY v.visited_at, v.id, f.position"));
    if (!site.isEmpty())
        query.addBindValue(site);
    QString why;
    if (!Run(query, &why)) {
        *error = archive_.Failed(QStringLiteral("търсенето не успя"), why);
        return std::nullopt;
    }
    std::vector<VisitRecord> visits;
    // Generated keys are positive, so -1 matches no visit and the first row opens one.
    qint64 last = -1;
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        // A change of id starts a new record. Visit 4 with two findings and visit 5 with none
        // arrive as three rows and become two records, holding two findings and none.
        if (id != last) {
            visits.push_back({query.value(1).toString(),
                              {query.value(2).toString(), query.value(3).toString(),
                               query.value(4).toString(), query.value(5).toInt()},
                              query.value(6).toString(),
                              query.value(7).toString(),
                              query.value(8).toString(),
                              {}});
            last = id;
        }
        // The topic column is NOT NULL, so a NULL here can only come from the join of a visit
        // without findings.
        if (!query.value(9).isNull())
            visits.back().findings.push_back({query.value(9).toString(), query.value(10).toString(),
                                              query.value(11).toString(),
                                              query.value(12).toString()});
    }
    return visits;
}

} // namespace zrt::archive
