// The text of the archive's queries and the values bound to them. A filter only ever adds fixed
// conditions with placeholders: nothing a user types becomes part of the SQL.
#pragma once

#include "archive/ArchiveTypes.h"

#include <QString>
#include <QVariantList>

namespace zrt::archive {

struct BoundQuery {
    QString text;
    QVariantList values;
};

// The form a holder's name is compared in: blanks trimmed and runs of them made one, letter case
// folded (Cyrillic too, which the databases' own case rules do not all know).
QString HolderKey(const QString& holder);

// "YYYY-MM-DD" of a day, as event times begin.
QString DayText(const QDate& day);

// The events of the filter with their site and controller, oldest first, undated ones last.
BoundQuery EventsQuery(const ArchiveFilter& filter);
// The number of dated events of the filter per day, by day.
BoundQuery DayCountsQuery(const ArchiveFilter& filter);
// Every site with its controllers, events and first and last event time, by name.
BoundQuery SitesQuery();

} // namespace zrt::archive
