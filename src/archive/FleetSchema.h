// What the fleet view needs beyond the events and the visits: a row for every download whose
// records were stored (the archive otherwise keeps no trace of when a controller was last
// reached), a stored finding's due date, and the indexes that keep a fleet of a thousand
// controllers quick to list.
#pragma once

#include "archive/ArchiveSchema.h"

#include <QDateTime>
#include <QString>

class QSqlQuery;

namespace zrt::archive {

// The migration numbered `version` that adds the downloads table, the due date of a finding
// (visit_findings.due_on, "YYYY-MM-DD" or NULL) and the fleet's indexes.
Migration FleetMigration(int version);

// Notes one store of a download's records on the store's query, inside its transaction. The time
// is kept in UTC, so that the latest download of controllers read by site PCs in different zones
// sorts right.
bool RecordDownload(QSqlQuery& query, qint64 controllerId, int recordsRead, int recordsAdded,
                    const QDateTime& when, QString* error);

} // namespace zrt::archive
