// Prints the fleet's figures on a PostgreSQL server it starts in a temporary folder (as the tests
// do), filled in SQL with generate_series (default: 500 sites with 2 controllers each, 10,000,000
// events over two years up to today, a download a day and four visits of five findings each per
// controller):
//   - `zrt fleet --json` on that archive, the whole process from start to end (goal under 1 s);
//   - the window "Обекти"'s query: the fleet and the first site's events per day of the last
//     30 days (goal under 2 s).
// Usage: fleet_bench [--controllers N] [--events N]
#include "TemporaryPostgres.h"
#include "archive/ArchiveLocation.h"
#include "archive/EventArchive.h"
#include "archive/FleetQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace zrt::archive;

// The count is odd so that the median is a run that really happened: with 11 sorted times, index
// 11 / 2 = 5 has five times below it and five above.
constexpr int Repeats = 11;
// Goes into the fill as {span}. With the defaults a controller has 10,000 events, and the oldest
// lies 10,000 * (730 * 86400) / 10,000 = 63,072,000 s, or 730 days, before today. Downloads cover
// half the span, 365 days.
constexpr int SpanDays = 730;

// The fill, one statement a step, of {controllers} controllers, {events} events and a span of
// {span} days.
const char* const FillSteps[] = {
    "INSERT INTO sites (name) SELECT 'Обект ' || s FROM generate_series(1, {controllers} / 2) s",
    "INSERT INTO controllers (site_id, model, version, production_date, qc_mark) SELECT "
    "(c + 1) / 2, 'A' || lpad(to_hex(c), 3, '0'), '0100', '2019-04-01', c % 256 "
    "FROM generate_series(1, {controllers}) c",
    // Event n of a controller: evenly over the span, the newest at the start of today.
    "INSERT INTO events (controller_id, address, stamp, occurred_at, event_code, key_number, "
    "event_group, event_text, holder, holder_key) SELECT g % {controllers} + 1, (g / "
    "{controllers}) % 10002, g, "
    "to_char(current_date - make_interval(secs => (({events} - g) / {controllers})::bigint * "
    "({span} * 86400) / "
    "({events} / {controllers})), 'YYYY-MM-DD HH24:MI:SS'), 48, g % 500, 'Врата', 'Врата "
    "отворена', '', '' "
    "FROM generate_series(0, {events} - 1) g",
    "INSERT INTO downloads (controller_id, downloaded_at, records_read, records_added) SELECT "
    "c, to_char((current_date - d) + time '03:00', 'YYYY-MM-DD\"T\"HH24:MI:SS+00:00'), 14, 14 "
    "FROM generate_series(1, {controllers}) c, generate_series(0, {span} / 2 - 1) d",
    "INSERT INTO visits (controller_id, visited_at, technician, state) SELECT c, "
    "to_char((current_date - v * 90 - c % 60) + time '09:00', "
    "'YYYY-MM-DD\"T\"HH24:MI:SS+00:00'), 'Техник', 'ok' FROM generate_series(1, {controllers}) c, "
    "generate_series(0, 3) v",
    "INSERT INTO visit_findings (visit_id, position, topic, state, reason, due_on) SELECT "
    "v.id, p, (ARRAY['problems', 'battery', 'maintenance', 'clock', 'keys'])[p + 1], "
    "CASE WHEN p = 0 AND v.controller_id % 7 = 0 THEN 'problem' ELSE 'ok' END, 'причина', "
    "CASE WHEN p IN (1, 2) THEN to_char(current_date + (v.controller_id * 13 + p * 31) % 400 "
    "- 60, 'YYYY-MM-DD') END FROM visits v, generate_series(0, 4) p",
    "ANALYZE",
};

// Reads nanoseconds because QElapsedTimer::elapsed() gives whole milliseconds and would lose the
// decimals that are printed.
double Ms(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Milliseconds. The first run is kept apart because it meets colder caches than the later ones.
// All three at zero is what a failed measurement leaves.
struct Timing {
    double first = 0;
    double median = 0;
    double worst = 0;
};

// Calls run up to Repeats times, one after another, and times each call whole. run returns false
// when its result is unusable; that ends the measurement at once, and the times taken so far are
// dropped.
template <typename Run> Timing Time(Run run) {
    std::vector<double> times;
    for (int n = 0; n < Repeats; ++n) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return {};
        times.push_back(Ms(timer));
    }
    // The first time has to be taken before the sort, which loses the order in which the runs were
    // made.
    Timing timing{times.front(), 0, 0};
    std::sort(times.begin(), times.end());
    timing.median = times[times.size() / 2];
    timing.worst = times.back();
    return timing;
}

void Print(const char* what, const Timing& timing) {
    std::printf("  %s: first %.1f ms, median %.1f ms, slowest %.1f ms of %d\n", what, timing.first,
                timing.median, timing.worst, Repeats);
}

// Runs FillSteps in order on a connection of its own and stops at the first step that fails. The
// steps only insert, so the tables must exist already, and they must be empty: the later steps
// take the controllers' ids to be 1 to {controllers}.
bool Fill(const QString& url, int controllers, qint64 events) {
    // The location is dereferenced without a check, so url must be one that parses. main() passes
    // the address with which it has just opened the archive.
    const ArchiveLocation location = *ParseArchiveUrl(url).location;
    bool ok = true;
    {
        // The inner block ends the life of db and query before removeDatabase() below. Qt warns
        // that a connection is still in use, and its queries stop working, when it is removed
        // while such objects exist.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "fill");
        db.setHostName(location.host);
        db.setDatabaseName(location.database);
        db.setUserName(location.user);
        ok = db.open();
        QSqlQuery query(db);
        for (const char* step : FillSteps) {
            if (!ok)
                break;
            QElapsedTimer timer;
            timer.start();
            // Each placeholder is replaced wherever it occurs in the step. The division is then
            // done by the server on integers: 1000 controllers turn "{controllers} / 2" into "1000
            // / 2", which makes 500 sites.
            const QString text =
                QString::fromUtf8(step)
                    .replace(QStringLiteral("{controllers}"), QString::number(controllers))
                    .replace(QStringLiteral("{events}"), QString::number(events))
                    .replace(QStringLiteral("{span}"), QString::number(SpanDays));
            ok = query.exec(text);
            // The precision cuts the step to its first 60 bytes, and it is the template that is
            // shown, with its placeholders still in it.
            std::printf("  %.60s…: %.1f s\n", step, Ms(timer) / 1000.0);
            // Shows each step as it ends even when the output goes to a pipe or a file, where
            // stdout is buffered in blocks.
            std::fflush(stdout);
        }
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Looks an option up by its exact name and reads the argument after it. Index 0 is the
    // program's own name, hence at > 0; an option that is not given yields the fallback.
    const auto number = [&](const char* name, qint64 fallback) {
        const qsizetype at = arguments.indexOf(QString::fromLatin1(name));
        return at > 0 ? arguments.value(at + 1).toLongLong() : fallback;
    };
    const int controllers = static_cast<int>(number("--controllers", 1000));
    const qint64 events = number("--events", 10'000'000);

    QString error;
    // Declared before the archive, so it is destroyed after it: the archive's connection goes
    // first, then the server.
    const auto server = zrt::archive::testing::TemporaryPostgres::Start(&error);
    if (!server) {
        std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(error));
        return 1;
    }
    const QString url = server->CreateDatabase(QStringLiteral("fleet"), &error);
    EventArchive archive;
    // An empty url means the database could not be created. It is tested first, so that Open() is
    // not tried with it and the error still tells the first cause.
    if (url.isEmpty() || !archive.Open(url, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("PostgreSQL, %d controllers, %lld events:\n", controllers, events);
    if (!Fill(url, controllers, events))
        return 1;

    // Each run starts a new process, so the time holds its start, its connection to the server,
    // the query and the passing of the output, with nothing kept from the run before.
    const Timing command = Time([&] {
        QProcess zrt;
        zrt.start(
            QStringLiteral(ZRT_EXECUTABLE),
            {QStringLiteral("fleet"), QStringLiteral("--archive"), url, QStringLiteral("--json")});
        // QProcess collects the output while it waits, so a long listing cannot block the child on
        // a full pipe.
        zrt.waitForFinished(60'000);
        const qsizetype lines = zrt.readAllStandardOutput().count('\n');
        // The command is expected to print one line per controller, 1000 by default. The count
        // keeps a run that ended early with a short listing from passing as a fast one.
        if (zrt.exitCode() != 0 || lines != controllers) {
            std::fprintf(stderr, "zrt fleet: status %d, %lld lines: %s\n", zrt.exitCode(),
                         static_cast<long long>(lines), zrt.readAllStandardError().constData());
            return false;
        }
        return true;
    });
    Print("zrt fleet --json, the whole process (goal < 1000 ms)", command);

    // Runs in this process on the archive opened above, so unlike the command's time it holds no
    // process start and no new connection.
    const Timing window = Time([&] {
        const QDateTime now = QDateTime::currentDateTime();
        const auto rows = FleetQuery(archive).Rows(now, &error);
        // The count is checked before front() is used below, and it shows that the fill and the
        // query agree on the size of the fleet.
        if (!rows || rows->size() != static_cast<std::size_t>(controllers))
            return false;
        ArchiveFilter filter;
        filter.site = rows->front().site;
        filter.to = now.date();
        // Both ends count: with to on the 30th of a month, 29 days back is the 1st, which makes 30
        // days.
        filter.from = filter.to.addDays(-29);
        return archive.EventsPerDay(filter, &error).has_value();
    });
    Print("the window's query: the fleet and a site's 30 days (goal < 2000 ms)", window);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return error.isEmpty() ? 0 : 1;
}
