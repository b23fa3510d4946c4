// A small fleet in an archive: seven controllers at seven sites, each in a state of its own as of
// a given day, with the order a fleet view must list them in.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace zrt::fleet::testing {

// Fills the empty archive at `url` (SQLite or PostgreSQL) as of `today`; false with `error` set.
bool FillFleet(const QString& url, const QDate& today, QString* error);

// The sites of the fleet, most urgent first:
//   "Склад"  a problem raised at the last visit (an earlier visit found nothing);
//   "Офис"   battery due five days ago (in order when the visit was made);
//   "Гараж"  maintenance due in 10 days;
//   "Вход"   maintenance due in 20 days;
//   "Аптека" never visited, never downloaded;
//   "Цех"    in order, last downloaded 10 days ago;
//   "Банка"  in order, last downloaded 3 days ago.
QStringList SitesByUrgency();

// "Склад" has three events in the last seven days (and others before and after them).
inline constexpr int StoreRecentEvents = 3;

} // namespace zrt::fleet::testing
