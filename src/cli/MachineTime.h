// Times and dates as every machine output of zrt writes them (CSV, JSON, backups): ISO 8601,
// a time always with its offset from UTC. The controller's clock and the archive keep local
// time without a zone; the computer that reads them gives the offset it had on that date.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "platform/IsoTime.h"

namespace zrt::cli {

using platform::IsoWithOffset;

// A local "YYYY-MM-DD HH:MM:SS" (or with "T"), as the archive keeps it, in the form above;
// an empty text stays empty, and a text that is no time comes back as it was.
QString IsoWithOffset(const QString& localText);

// "2019-04-15"; a text that is no date ("Грешна") comes back as it was.
QString IsoDate(const QString& yearMonthDay);

} // namespace zrt::cli
