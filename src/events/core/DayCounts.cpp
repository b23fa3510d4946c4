/*
 * Turns the sparse day counts of a search into an unbroken run of days, then puts such a run into
 * words. EveryDay fills the gaps; the two text functions take their list as given, so the silent
 * days they report are those present with 0. All three expect the days in ascending order.
 */
#include "events/core/DayCounts.h"
#include "platform/CountPhrase.h"

#include <QStringList>

namespace zrt::events {

namespace {

// A span this long is a search without dates over years of events; the chart stops there.
constexpr qint64 LongestSpanDays = 3660;

} // namespace

std::vector<archive::DayCount> EveryDay(const std::vector<archive::DayCount>& counts,
                                        const QDate& from, const QDate& to) {
    // Without counts the span can only come from two valid dates, and then gives a run of zeros.
    if (counts.empty() && (!from.isValid() || !to.isValid()))
        return {};
    const QDate first = from.isValid() ? from : counts.front().day;
    const QDate last = to.isValid() ? to : counts.back().day;
    // A reversed or overlong span gives the counts back as they came, gaps included.
    if (last < first || first.daysTo(last) > LongestSpanDays)
        return counts;
    std::vector<archive::DayCount> days;
    auto next = counts.begin();
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        // One forward walk over both lists: counts before `from` are skipped, and of two counts
        // for one day the first is used.
        while (next != counts.end() && next->day < day)
            ++next;
        days.push_back({day, next != counts.end() && next->day == day ? next->events : 0});
    }
    return days;
}

QString DaysSummary(const std::vector<archive::DayCount>& days) {
    if (days.empty())
        return QStringLiteral("Няма събития с дата.");
    qint64 total = 0;
    int silent = 0;
    const archive::DayCount* busiest = &days.front();
    for (const archive::DayCount& day : days) {
        total += day.events;
        silent += day.events == 0 ? 1 : 0;
        // Strictly greater, so the earliest day wins a tie: 0, 4, 4 names the second day.
        if (day.events > busiest->events)
            busiest = &day;
    }
    return QStringLiteral("От %1 до %2: %3 за %4; най-много %5 на %6; дни без "
                          "събития: %7.")
        .arg(days.front().day.toString(Qt::ISODate), days.back().day.toString(Qt::ISODate),
             platform::CountPhrase(total, platform::counted::Events),
             platform::CountPhrase(static_cast<qint64>(days.size()), platform::counted::Days),
             QString::number(busiest->events), busiest->day.toString(Qt::ISODate),
             QString::number(silent));
}

QString DaysDescription(const std::vector<archive::DayCount>& days) {
    if (days.empty())
        return DaysSummary(days);
    QStringList each;
    for (const archive::DayCount& day : days)
        each << QStringLiteral("%1: %2").arg(day.day.toString(Qt::ISODate)).arg(day.events);
    return DaysSummary(days) + QStringLiteral(" По дни: ") + each.join(QStringLiteral("; ")) + u'.';
}

} // namespace zrt::events
