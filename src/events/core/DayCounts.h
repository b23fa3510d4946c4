// The events per day of an archive search, as the archive window's bar chart draws them and as a
// screen reader reads them: every day of the span with its count, the days without events too.
#pragma once

#include "archive/ArchiveTypes.h"

#include <QString>
#include <vector>

namespace zrt::events {

// Every day from the first to the last day given (or from `from` / to `to` when valid), with 0
// for the days the counts do not name.
std::vector<archive::DayCount> EveryDay(const std::vector<archive::DayCount>& counts,
                                        const QDate& from = {}, const QDate& to = {});

// The chart in short words: the span, the total, the busiest day and the days without events.
QString DaysSummary(const std::vector<archive::DayCount>& days);
// The summary, then every day with its count.
QString DaysDescription(const std::vector<archive::DayCount>& days);

} // namespace zrt::events
