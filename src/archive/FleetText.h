// The fleet's rows in words and in CSV, the same for zrt fleet and the window "Обекти": times
// in ISO 8601 with the computer's offset, dates as YYYY-MM-DD, each state as a word.
#pragma once

#include "archive/FleetQuery.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace zrt::archive {

// "2026-12-31T08:00:00+02:00" in the computer's zone; empty for an invalid time.
QString IsoTimeText(const QDateTime& when);
// "2026-12-31 08:00" in the computer's zone, "няма" for an invalid time.
QString LocalTimeText(const QDateTime& when);
// "скоро: 2027-01-14, след 14 дни", "просрочено: 2026-12-20, с 12 дни", "няма данни".
QString ServiceText(const ServiceDue& service);
// "няма", or "днес", "преди 3 дни".
QString SinceDownloadText(const FleetRow& row);

QStringList FleetCsvHeader();
QStringList FleetCsvFields(const FleetRow& row);
// The whole table as CSV in UTF-8: one header line, then a line a controller.
QByteArray FleetCsv(const std::vector<FleetRow>& rows);

} // namespace zrt::archive
