/*
 * Builds the SQL for reading events, counts per day and sites, without running it. EventsQuery and
 * DayCountsQuery both start from Where, which returns the condition text with its values, and wrap
 * that text in their own SELECT. Placeholders are positional, so values must be bound in list
 * order.
 */
#include "archive/ArchiveQuery.h"

#include <QStringList>

namespace zrt::archive {

namespace {

const QString EventsFrom =
    QStringLiteral(" FROM events e JOIN controllers c ON c.id = e.controller_id JOIN sites s ON "
                   "s.id = c.site_id");

BoundQuery Where(const ArchiveFilter& filter) {
    QStringList conditions;
    BoundQuery where;
    // Adding a condition and its value together keeps the nth "?" matched to the nth value.
    const auto add = [&](const char* condition, const QVariant& value) {
        conditions << QString::fromLatin1(condition);
        where.values << value;
    };
    if (!filter.site.isEmpty())
        add("s.name = ?", filter.site);
    if (filter.keyNumber)
        add("e.key_number = ?", *filter.keyNumber);
    // A part of the name finds the holder ("иван" finds "Иван Петров"); what the user types is
    // matched as plain text, its % and _ too.
    if (QString part = HolderKey(filter.holder); !part.isEmpty()) {
        // The backslash is escaped first, or those added for % and _ would be doubled: "5%_"
        // becomes "5\%\_".
        part.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        add("e.holder_key LIKE ? ESCAPE '\\'", u'%' + part + u'%');
    }
    if (filter.from.isValid())
        add("e.occurred_at >= ?", DayText(filter.from));
    // The end day counts in full: 2024-03-05 gives < "2024-03-06", which takes in "2024-03-05
    // 23:59:59". Either date bound drops undated events, since a comparison with NULL is not true.
    if (filter.to.isValid())
        add("e.occurred_at < ?", DayText(filter.to.addDays(1)));
    if (!filter.group.isEmpty())
        add("e.event_group = ?", filter.group);
    if (!conditions.isEmpty())
        where.text = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return where;
}

} // namespace

QString HolderKey(const QString& holder) {
    return holder.simplified().toCaseFolded();
}

QString DayText(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// SQLite and PostgreSQL place NULL at opposite ends by default, so the CASE settles it; the id
// orders events of equal time.
BoundQuery EventsQuery(const ArchiveFilter& filter) {
    BoundQuery where = Where(filter);
    where.text = QStringLiteral("SELECT s.name, c.model, c.version, c.production_date, c.qc_mark, "
                                "e.address, e.stamp, e.occurred_at, e.event_code, e.key_number, "
                                "e.event_group, e.event_text, e.holder") +
                 EventsFrom + where.text +
                 QStringLiteral(" ORDER BY CASE WHEN e.occurred_at IS NULL THEN 1 ELSE 0 END, "
                                "e.occurred_at, e.id");
    return where;
}

// Where leaves its text empty without conditions, so the added test must open the WHERE itself or
// join with AND.
BoundQuery DayCountsQuery(const ArchiveFilter& filter) {
    BoundQuery where = Where(filter);
    where.text = QStringLiteral("SELECT substr(e.occurred_at, 1, 10) AS day, COUNT(*)") +
                 EventsFrom + where.text +
                 (where.text.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                 QStringLiteral("e.occurred_at IS NOT NULL GROUP BY substr(e.occurred_at, 1, "
                                "10) ORDER BY day");
    return where;
}

// DISTINCT is needed because the join repeats a controller for each event: 3 events on one
// controller and none on another count as 2 and 3. LEFT JOIN keeps sites without either.
BoundQuery SitesQuery() {
    return {QStringLiteral("SELECT s.name, COUNT(DISTINCT c.id), COUNT(e.id), "
                           "MIN(e.occurred_at), MAX(e.occurred_at) FROM sites s LEFT JOIN "
                           "controllers c ON c.site_id = s.id LEFT JOIN events e ON "
                           "e.controller_id = c.id GROUP BY s.id, s.name ORDER BY s.name"),
            {}};
}

} // namespace zrt::archive
