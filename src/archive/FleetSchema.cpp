/*
 * Adds the downloads table and the findings' due dates to the archive, and writes one downloads
 * row per call on the caller's query, leaving commit or rollback to the caller.
 */
#include "archive/FleetSchema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zrt::archive {

namespace {

// The ALTER needs visit_findings to exist, so this migration must be numbered after the one from
// FindingsMigration.
QStringList FleetTables(const QString& serial) {
    return {
        QStringLiteral("CREATE TABLE downloads (id %1 PRIMARY KEY, controller_id INTEGER NOT NULL "
                       "REFERENCES controllers (id), downloaded_at TEXT NOT NULL, records_read "
                       "INTEGER NOT NULL, records_added INTEGER NOT NULL)")
            .arg(serial),
        QStringLiteral("CREATE INDEX downloads_by_controller ON downloads (controller_id, "
                       "downloaded_at)"),
        QStringLiteral("ALTER TABLE visit_findings ADD COLUMN due_on TEXT"),
    };
}

} // namespace

Migration FleetMigration(int version) {
    return {version, FleetTables(QStringLiteral("INTEGER")),
            FleetTables(QStringLiteral("BIGSERIAL"))};
}

bool RecordDownload(QSqlQuery& query, qint64 controllerId, int recordsRead, int recordsAdded,
                    const QDateTime& when, QString* error) {
    query.prepare(QStringLiteral("INSERT INTO downloads (controller_id, downloaded_at, "
                                 "records_read, records_added) VALUES (?, ?, ?, ?)"));
    query.addBindValue(controllerId);
    // One fixed-width UTC form makes text order equal time order, which MAX(downloaded_at) in the
    // fleet query depends on. Changing the format would break comparison with rows already stored.
    query.addBindValue(when.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss+00:00")));
    query.addBindValue(recordsRead);
    query.addBindValue(recordsAdded);
    if (query.exec())
        return true;
    *error = query.lastError().text();
    return false;
}

} // namespace zrt::archive
