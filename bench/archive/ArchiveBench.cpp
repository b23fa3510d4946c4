// Prints the event archive's figures on an SQLite file in a temporary folder and on a PostgreSQL
// server it starts in one (as the tests do):
//   - storing the 10,002 records of a whole event memory into an archive (goal under 1 s on
//     SQLite), and storing them again (every record already there);
//   - filling an archive with N events (default 1,000,000: 5 sites, 2 controllers each, 500 key
//     holders, two years), then a query by holder and month, repeated (goal under 100 ms), with a
//     query by key and month and the per-day counts of a site's month beside it.
// Usage: archive_bench [sqlite|postgres] [--events N]
#include "TemporaryPostgres.h"
#include "archive/EventArchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <time.h>

namespace {

using namespace zrt::archive;

// Serves both as the size of one Store batch and as the modulus of the addresses, so a full batch
// holds each address from 0 to 10001 once.
constexpr int MemoryRecords = 10002;
constexpr int Sites = 5;
constexpr int ControllersPerSite = 2;
constexpr int Holders = 500;
constexpr int QueryRepeats = 21;
const QDateTime FirstEvent(QDate(2023, 1, 1), QTime(0, 0));
// 730 days. Since 2024 is a leap year, they run from 1 January 2023 to 31 December 2024 at 00:00,
// so the queried month, March 2024, lies well inside.
constexpr qint64 SpanSeconds = 2LL * 365 * 24 * 3600;

struct Code {
    int code;
    const char* group;
    const char* event;
    bool withKey;
};
// Drawn with equal chance, so about half of the events carry a key and a holder. The texts are
// UTF-8 and have to be decoded with fromUtf8.
const Code Codes[] = {
    {0x00, "Ключ Верен", "Верен Ключ от вътре", true},
    {0x01, "Ключ Верен", "Верен Ключ от вън", true},
    {0x11, "Ключ Грешен", "Грешен ключ от вън", true},
    {0x30, "Врата", "Врата отворена", false},
    {0x31, "Врата", "Врата затворена", false},
    {0x42, "Аларми", "Вратата е оставена отворена", false},
};

// Used for the filling and for the holder filter alike, so the two spellings cannot drift apart.
QString HolderName(int key) {
    return QStringLiteral("Потребител %1").arg(key);
}

// Index 3 gives A103, 0100, 2019-04-04 and 3. The day is index + 1, so an index above 29 would no
// longer make a date in April.
ControllerIdentity Controller(int index) {
    return {QStringLiteral("A1%1").arg(index, 2, 10, QLatin1Char('0')), QStringLiteral("0100"),
            QStringLiteral("2019-04-%1").arg(index + 1, 2, 10, QLatin1Char('0')), index};
}

QString SiteName(int index) {
    return QStringLiteral("Обект %1").arg(index + 1);
}

// Packs a time into 32 bits: year from 2000 at bit 25, month at 21, day at 16, hour at 11, minute
// at 5 and half the seconds below. 2024-03-31 10:20:30 becomes 0x307F528F. An odd second is lost,
// and the year has to be 2000 or later.
std::uint32_t Pack(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    return static_cast<std::uint32_t>((d.year() - 2000) << 25 | d.month() << 21 | d.day() << 16 |
                                      t.hour() << 11 | t.minute() << 5 | t.second() / 2);
}

// `count` events of one controller in time order from `start`, `stepSeconds` apart on average.
std::vector<ArchivedEvent> Events(std::mt19937& random, int count, const QDateTime& start,
                                  qint64 stepSeconds, int firstAddress) {
    std::vector<ArchivedEvent> events;
    events.reserve(static_cast<std::size_t>(count));
    std::uniform_int_distribution<int> codes(0, std::size(Codes) - 1);
    std::uniform_int_distribution<int> keys(1, Holders);
    // Uniform from 0 to twice the step, which makes the step the mean. A gap of 0 is possible, so
    // neighbouring events can share a time.
    std::uniform_int_distribution<qint64> gaps(0, 2 * stepSeconds);
    QDateTime when = start;
    for (int n = 0; n < count; ++n) {
        when = when.addSecs(gaps(random));
        // The stamp holds only even seconds, so the text is cut to the same second: 10:20:31 is
        // stored as 10:20:30 in both. `when` itself keeps the odd second, so the cuts do not add
        // up over the run.
        const QDateTime even = when.addSecs(-(when.time().second() % 2));
        const Code& code = Codes[codes(random)];
        ArchivedEvent event;
        // Addresses wrap as in a ring: after 10001 comes 0 again.
        event.address = (firstAddress + n) % MemoryRecords;
        event.stamp = Pack(even);
        event.occurredAt = even.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        event.code = code.code;
        // Key 0 with an empty holder marks an event without a key; real keys run from 1 to 500.
        event.keyNumber = code.withKey ? keys(random) : 0;
        event.group = QString::fromUtf8(code.group);
        event.event = QString::fromUtf8(code.event);
        event.holder = code.withKey ? HolderName(event.keyNumber) : QString();
        events.push_back(std::move(event));
    }
    return events;
}

double Ms(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The processor time of this process: on a machine shared with builds, the wall time of a store
// says as much about the others' work as about ours. A server's own work is not in it.
double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool Open(EventArchive& archive, const QString& url) {
    QString error;
    if (archive.Open(url, &error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// Stores one batch twice under the same site and controller, so the second call measures records
// that are already there. The counts are printed for the reader and not compared with 10,002.
bool StoreFigures(const QString& url) {
    EventArchive archive;
    if (!Open(archive, url))
        return false;
    // A fixed seed gives SQLite and PostgreSQL the same events within a run, which keeps their
    // figures comparable.
    std::mt19937 random(1);
    const auto events = Events(random, MemoryRecords, FirstEvent, 600, 0);
    QString error;
    QElapsedTimer timer;
    timer.start();
    double cpu = CpuMs();
    const auto stored = archive.Store(SiteName(0), Controller(0), events, &error);
    const double first = Ms(timer);
    const double firstCpu = CpuMs() - cpu;
    timer.restart();
    cpu = CpuMs();
    const auto again = archive.Store(SiteName(0), Controller(0), events, &error);
    const double second = Ms(timer);
    const double secondCpu = CpuMs() - cpu;
    // Checked only after both measurements, so no printing falls inside the timed stretches.
    if (!stored || !again) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    std::printf("  store %d records: %.1f ms, processor %.1f ms (%d added; goal < 1000 ms on "
                "SQLite)\n",
                MemoryRecords, first, firstCpu, stored->added);
    std::printf("  the same records again: %.1f ms, processor %.1f ms (%d already there)\n", second,
                secondCpu, again->alreadyThere);
    return true;
}

struct Timing {
    double first = 0;
    double median = 0;
    double worst = 0;
    std::size_t rows = 0;
};

// Runs the query QueryRepeats times. `run` returns its row count, and the count of the last run is
// the one kept.
template <typename Run> Timing Time(Run run) {
    std::vector<double> times;
    Timing timing;
    for (int n = 0; n < QueryRepeats; ++n) {
        QElapsedTimer timer;
        timer.start();
        timing.rows = run();
        times.push_back(Ms(timer));
    }
    // Has to be taken before the sort, which loses the order of the runs. The first run is shown
    // apart because later ones may profit from caches.
    timing.first = times.front();
    std::sort(times.begin(), times.end());
    // With 21 runs this is index 10, the exact middle; an even number of runs would give the upper
    // of the two middle values.
    timing.median = times[times.size() / 2];
    timing.worst = times.back();
    return timing;
}

void Print(const char* what, const Timing& timing) {
    std::printf("  %s: first %.1f ms, median %.1f ms, slowest %.1f ms of %d (%zu rows)\n", what,
                timing.first, timing.median, timing.worst, QueryRepeats, timing.rows);
}

// Fills an archive evenly over ten controllers, then times three queries on it. With 1,000,000
// events each controller gets 100,000, on average 630 s apart, in nine batches of 10,002 and a
// last one of 9,982. A remainder of the division by ten is not stored, and the printed total
// leaves it out too.
bool QueryFigures(const QString& url, int total) {
    EventArchive archive;
    if (!Open(archive, url))
        return false;
    std::mt19937 random(2);
    const int controllers = Sites * ControllersPerSite;
    const int perController = total / controllers;
    // With fewer than ten events perController is 0; the max avoids a division by zero, the
    // filling loop stores nothing and the queries meet an empty archive.
    const qint64 step = SpanSeconds / std::max(perController, 1);
    QElapsedTimer filling;
    filling.start();
    QString error;
    for (int c = 0; c < controllers; ++c) {
        // Each controller starts again at the first day, so all ten cover the same two years. They
        // share one generator, so their events still differ.
        QDateTime start = FirstEvent;
        for (int done = 0; done < perController; done += MemoryRecords) {
            const int count = std::min(MemoryRecords, perController - done);
            auto events = Events(random, count, start, step, done);
            // The next batch goes on from the last event of this one, which keeps the controller's
            // events in time order. The format has to match the one Events writes. `count` is at
            // least 1 here, so back() is valid.
            start = QDateTime::fromString(events.back().occurredAt,
                                          QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // Integer division puts two neighbouring controllers on one site: 4 and 5 both belong
            // to SiteName(2).
            if (!archive.Store(SiteName(c / ControllersPerSite), Controller(c), events, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return false;
            }
        }
    }
    std::printf("  filled with %d events in %.1f s\n", perController * controllers,
                Ms(filling) / 1000.0);

    // With the default million events, a holder has about 1,000 over the two years and so about 42
    // in these 31 days.
    ArchiveFilter byHolder;
    byHolder.holder = HolderName(123);
    byHolder.from = QDate(2024, 3, 1);
    byHolder.to = QDate(2024, 3, 31);
    // A failed query counts as 0 rows and does not stop the timing; its message goes to the shared
    // `error`, which is looked at once at the end.
    const auto events = [&](const ArchiveFilter& filter) {
        const auto rows = archive.Events(filter, 0, &error);
        return rows ? rows->size() : 0;
    };
    Print("holder and month (goal < 100 ms)", Time([&] { return events(byHolder); }));
    // Narrower than the holder query: one site has a fifth of the events, so about 8 rows are to
    // be expected.
    ArchiveFilter byKey;
    byKey.site = SiteName(2);
    byKey.keyNumber = 42;
    byKey.from = byHolder.from;
    byKey.to = byHolder.to;
    Print("site, key and month", Time([&] { return events(byKey); }));
    ArchiveFilter siteMonth;
    siteMonth.site = SiteName(2);
    siteMonth.from = byHolder.from;
    siteMonth.to = byHolder.to;
    // The row count printed here is the number of entries EventsPerDay returns, not the number of
    // events behind them.
    Print("per-day counts of a site's month", Time([&] {
              const auto days = archive.EventsPerDay(siteMonth, &error);
              return days ? days->size() : 0;
          }));
    // Any message left in `error` is printed, and the comma expression then makes the result
    // false.
    return error.isEmpty() || (std::fprintf(stderr, "%s\n", qPrintable(error)), false);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    int total = 1000000;
    // indexOf gives -1 when the option is absent, and index 0 is the program's name. A missing or
    // unreadable number becomes 0, which means an empty archive.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--events")); at > 0)
        total = arguments.value(at + 1).toInt();
    // Naming one of the two switches the other off; naming neither runs both.
    const bool sqlite = !arguments.contains(QStringLiteral("postgres"));
    const bool postgres = !arguments.contains(QStringLiteral("sqlite"));

    // Removes itself with the databases in it when main returns; the archives are local to the
    // functions below and are closed by then.
    QTemporaryDir folder;
    bool ok = true;
    if (sqlite) {
        std::printf("SQLite (file in %s):\n", qPrintable(folder.path()));
        // Two separate files, so the records of the store test do not mix with the query test's
        // events. The queries are skipped when the store test fails.
        ok = StoreFigures(QStringLiteral("sqlite:") +
                          folder.filePath(QStringLiteral("store.sqlite"))) &&
             QueryFigures(QStringLiteral("sqlite:") +
                              folder.filePath(QStringLiteral("query.sqlite")),
                          total) &&
             ok;
    }
    if (postgres) {
        QString error;
        // Has to live until both tests below are done, since they connect to it.
        const auto server = zrt::archive::testing::TemporaryPostgres::Start(&error);
        if (!server) {
            std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("PostgreSQL (a server of its own, Unix socket):\n");
        const QString store = server->CreateDatabase(QStringLiteral("store"), &error);
        const QString query = server->CreateDatabase(QStringLiteral("query"), &error);
        // `ok` stands last so that PostgreSQL is still measured after a failure on SQLite, while
        // that failure still decides the exit status.
        ok = !store.isEmpty() && !query.isEmpty() && StoreFigures(store) &&
             QueryFigures(query, total) && ok;
    }
    return ok ? 0 : 1;
}
