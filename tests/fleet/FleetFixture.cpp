/*
 * Fills an archive with seven sites, one controller each, whose events, visits and downloads are
 * dated relative to a given day. FillFleet first stores events and visits through the archive's
 * own classes, then closes it and lets SetDownloads rewrite the download times by direct SQL. Site
 * names, controllers and download ages are tied together by position: site i of SitesByUrgency
 * belongs to controller i + 1. A failing step ends the filling with false and leaves what was
 * already stored.
 */
#include "FleetFixture.h"

#include "archive/ArchiveLocation.h"
#include "archive/EventArchive.h"
#include "archive/FindingsStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zrt::fleet::testing {

namespace {

using namespace zrt::archive;

// Controller 3 becomes A103, 0100, 2019-04-03 and 3. SetDownloads finds its rows by model alone,
// so the model must differ for each n; n also serves as the day of April.
ControllerIdentity Controller(int n) {
    return {QStringLiteral("A1%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("0100"),
            QStringLiteral("2019-04-%1").arg(n, 2, 10, QLatin1Char('0')), n};
}

// The address doubles as the stamp, so events of one controller differ in both even when they
// share a time of day.
ArchivedEvent EventOn(const QDate& day, int address) {
    ArchivedEvent event;
    event.address = address;
    event.stamp = static_cast<std::uint32_t>(address);
    event.occurredAt = day.toString(Qt::ISODate) + QStringLiteral(" 10:00:00");
    event.code = 0x30;
    event.group = QStringLiteral("Врата");
    event.event = QStringLiteral("Врата отворена");
    return event;
}

// The date goes in twice, as readable text and as a separate ISO value. The state is stored as
// given and not derived from the date, so "ok" can stand beside a date already past.
StoredFinding Due(const char* topic, const char* state, const QDate& due) {
    return {QString::fromLatin1(topic), QString::fromLatin1(state),
            QStringLiteral("срок %1").arg(due.toString(Qt::ISODate)), due.toString(Qt::ISODate)};
}

StoredFinding Fine(const char* topic) {
    return {QString::fromLatin1(topic), QStringLiteral("ok"), QStringLiteral("наред")};
}

QString VisitTime(const QDate& day) {
    return day.toString(Qt::ISODate) + QStringLiteral("T09:00:00+00:00");
}

// The downloads the archive noted now, moved to the days the fixture wants.
bool SetDownloads(const QString& url, const std::vector<std::pair<int, int>>& daysAgo,
                  const QDate& today, QString* error) {
    // The result is dereferenced unchecked, so the url must be one that parses; FillFleet has
    // opened the archive with it by then.
    const ArchiveLocation location = *ParseArchiveUrl(url).location;
    const bool sqlite = location.kind == ArchiveKind::Sqlite;
    bool done = true;
    {
        // The connection and its query live in this inner block because Qt requires them gone
        // before removeDatabase is called for their name.
        QSqlDatabase db = QSqlDatabase::addDatabase(
            sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), QStringLiteral("fix"));
        db.setDatabaseName(sqlite ? location.path : location.database);
        db.setHostName(location.host);
        // Port 0 means none was given and leaves the driver's default.
        if (location.port > 0)
            db.setPort(location.port);
        db.setUserName(location.user);
        done = db.open();
        QSqlQuery query(db);
        for (const auto& [n, days] : daysAgo) {
            // Stopping at the first failure keeps its message in lastError for the report below.
            if (!done)
                break;
            // A negative age removes the controller's downloads, leaving a site never downloaded.
            // Otherwise all its rows get the same time.
            query.prepare(
                days < 0 ? QStringLiteral("DELETE FROM downloads WHERE controller_id = (SELECT "
                                          "id FROM controllers WHERE model = ?)")
                         : QStringLiteral("UPDATE downloads SET downloaded_at = ? WHERE "
                                          "controller_id = (SELECT id FROM controllers WHERE "
                                          "model = ?)"));
            // Placeholders are filled by position: UPDATE takes the time and then the model,
            // DELETE the model only. Noon local time stays on the same date in UTC for offsets of
            // less than twelve hours.
            if (days >= 0)
                query.addBindValue(
                    QDateTime(today.addDays(-days), QTime(12, 0)).toUTC().toString(Qt::ISODate));
            query.addBindValue(Controller(n).model);
            done = query.exec();
        }
        if (!done)
            *error = query.lastError().text() + db.lastError().text();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fix"));
    return done;
}

} // namespace

// The order is data, not decoration: FillFleet picks events, visits and download ages by index, so
// moving a name gives that site another's history.
QStringList SitesByUrgency() {
    return {QStringLiteral("Склад"), QStringLiteral("Офис"),   QStringLiteral("Гараж"),
            QStringLiteral("Вход"),  QStringLiteral("Аптека"), QStringLiteral("Цех"),
            QStringLiteral("Банка")};
}

bool FillFleet(const QString& url, const QDate& today, QString* error) {
    EventArchive archive;
    if (!archive.Open(url, error))
        return false;
    const QStringList sites = SitesByUrgency();
    // The store's own events: two before the last seven days, three in them, one dated ahead.
    const std::vector<ArchivedEvent> storeEvents{EventOn(today.addDays(-30), 0),
                                                 EventOn(today.addDays(-7), 1),
                                                 EventOn(today.addDays(-6), 2),
                                                 EventOn(today.addDays(-1), 3),
                                                 EventOn(today, 4),
                                                 EventOn(today.addDays(1), 5)};
    for (int n = 1; n <= sites.size(); ++n) {
        // Only the first site has events around the seven-day edge; the others get a single one,
        // twenty days old.
        const std::vector<ArchivedEvent> events =
            n == 1 ? storeEvents : std::vector<ArchivedEvent>{EventOn(today.addDays(-20), 0)};
        if (!archive.Store(sites[n - 1], Controller(n), events, error))
            return false;
    }
    const QDate lastWeek = today.addDays(-7);
    const QDate far = today.addDays(300);
    // The first site has two visits, fine at first and then with a problem. The second was "ok" a
    // week ago, but its battery date passed five days ago, two days after that visit. Sites three
    // and four are due in ten and twenty days. The fifth, sites[4], has no visit at all.
    const std::vector<VisitRecord> visits{
        {sites[0],
         Controller(1),
         VisitTime(today.addDays(-60)),
         QStringLiteral("Иван"),
         QStringLiteral("ok"),
         {Fine("problems"), Due("battery", "ok", far)}},
        {sites[0],
         Controller(1),
         VisitTime(lastWeek),
         QStringLiteral("Петър"),
         QStringLiteral("problem"),
         {{QStringLiteral("problems"), QStringLiteral("problem"),
           QStringLiteral("Вдигнати проблеми (1): Разбита врата")},
          Due("battery", "ok", far),
          Fine("clock")}},
        {sites[1],
         Controller(2),
         VisitTime(lastWeek),
         QStringLiteral("Петър"),
         QStringLiteral("ok"),
         {Due("battery", "ok", today.addDays(-5))}},
        {sites[2],
         Controller(3),
         VisitTime(lastWeek),
         QStringLiteral("Петър"),
         QStringLiteral("soon"),
         {Due("battery", "ok", far), Due("maintenance", "soon", today.addDays(10))}},
        {sites[3],
         Controller(4),
         VisitTime(lastWeek),
         QStringLiteral("Петър"),
         QStringLiteral("soon"),
         {Due("maintenance", "soon", today.addDays(20))}},
        {sites[5],
         Controller(6),
         VisitTime(lastWeek),
         QStringLiteral("Петър"),
         QStringLiteral("ok"),
         {Due("battery", "ok", far)}},
        {sites[6],
         Controller(7),
         VisitTime(lastWeek),
         QStringLiteral("Петър"),
         QStringLiteral("ok"),
         {Due("battery", "ok", far)}},
    };
    FindingsStore findings(archive);
    for (const VisitRecord& visit : visits) {
        if (!findings.Store(visit, error))
            return false;
    }
    // The archive is closed first because SetDownloads writes to the same database over a
    // connection of its own.
    archive.Close();
    // Pairs are controller number and days since the download: controller 6 was last read ten days
    // ago, and the -1 leaves controller 5 without a download.
    return SetDownloads(url, {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, -1}, {6, 10}, {7, 3}}, today,
                        error);
}

} // namespace zrt::fleet::testing
