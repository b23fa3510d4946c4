/*
 * Checks the event archive by storing records and reading them back, with the same test bodies run
 * on SQLite and on PostgreSQL. The helpers at the top build records and filters; the fixture gives
 * a test fresh archives and wraps opening, storing and reading so that a failure prints the
 * archive's own error. Where a test must alter or inspect the database directly, it uses a second
 * connection named "raw", which has to be removed once the objects using it are gone. The
 * PostgreSQL server is shared between tests, starts on first need and stops after the last one.
 */
#include "archive/EventArchive.h"
#include "StandardError.h"
#include "TemporaryPostgres.h"
#include "archive/ArchiveSchema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

namespace zrt::archive {
namespace {

using testing::StandardErrorOf;
using testing::TemporaryPostgres;

enum class Backend { Sqlite, Postgres };

// Bytes 3 to 6 of a record packed from its date and time, as the controller packs them.
std::uint32_t Pack(int year, int month, int day, int hours, int minutes, int seconds) {
    // The date fills the upper 16 bits and the time the lower 16. 2025-03-01 08:00:10 gives 25 <<
    // 9 | 3 << 5 | 1 = 0x3261 and 8 << 11 | 0 << 5 | 5 = 0x4005, together 0x32614005.
    const std::uint32_t date = static_cast<std::uint32_t>((year - 2000) << 9 | month << 5 | day);
    // Seconds are kept in steps of two. An odd second would be lost here while occurredAt kept it;
    // the times used below are all even.
    const std::uint32_t time = static_cast<std::uint32_t>(hours << 11 | minutes << 5 | seconds / 2);
    return date << 16 | time;
}

// Takes the packed stamp and the text time from one QDateTime, so the two agree. A default
// QDateTime gives an empty occurredAt and a stamp without meaning; a test that looks at the stamp
// of such a record must set it itself.
ArchivedEvent Event(int address, const QDateTime& when, int code, int key, const QString& holder,
                    const QString& group = QStringLiteral("Ключ Верен")) {
    ArchivedEvent event;
    event.address = address;
    event.stamp = Pack(when.date().year(), when.date().month(), when.date().day(),
                       when.time().hour(), when.time().minute(), when.time().second());
    event.occurredAt = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    event.code = code;
    event.keyNumber = key;
    event.group = group;
    event.event = QStringLiteral("събитие %1").arg(code, 2, 16, QLatin1Char('0'));
    event.holder = holder;
    return event;
}

// Text in another format gives an invalid QDateTime and no error, and Event() would turn it into
// an undated record.
QDateTime At(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Two identities for storing equal records under both: a record belongs to its controller, so the
// same address and time may occur once for each.
const ControllerIdentity NorthGate{QStringLiteral("A100"), QStringLiteral("0100"),
                                   QStringLiteral("2019-04-15"), 7};
const ControllerIdentity Warehouse{QStringLiteral("A128"), QStringLiteral("0100"),
                                   QStringLiteral("2010-05-01"), 3};

// Keeps the order of the rows, so one comparison of vectors checks both which records came back
// and how they were sorted.
std::vector<int> Addresses(const std::vector<ArchiveRow>& rows) {
    std::vector<int> addresses;
    for (const ArchiveRow& row : rows)
        addresses.push_back(row.event.address);
    return addresses;
}

// A filter built field by field.
struct Filter {
    ArchiveFilter filter;
    // The comma operator assigns first and then yields *this, which lets the calls be chained.
    Filter& Site(const QString& site) { return filter.site = site, *this; }
    Filter& Key(int key) { return filter.keyNumber = key, *this; }
    Filter& Holder(const QString& holder) { return filter.holder = holder, *this; }
    Filter& From(const QDate& day) { return filter.from = day, *this; }
    Filter& To(const QDate& day) { return filter.to = day, *this; }
    Filter& Group(const QString& group) { return filter.group = group, *this; }
    // Lets a chain stand where an ArchiveFilter is expected. The reference points into the Filter,
    // so one taken from a temporary ends with the full expression: long enough for a call to
    // All(), while Case copies the filter into its own member.
    operator const ArchiveFilter&() const { return filter; }
};

// One server for the whole program, started by the first test that needs it.
std::unique_ptr<TemporaryPostgres> server;
// Why the start failed. Once it holds text, NeedPostgres() does not try to start the server again.
QString serverProblem;

// GoogleTest tears environments down after the last test and before main returns, so the server
// goes while the program is still whole and not during static destruction. If no test started it,
// the reset does nothing.
class StopServer : public ::testing::Environment {
    void TearDown() override { server.reset(); }
};
// Registered during static initialisation because GoogleTest must know its environments before the
// tests run. It takes ownership of the object and deletes it.
const auto* const stopServer = ::testing::AddGlobalTestEnvironment(new StopServer);

// Starts the shared server for a test's SetUp; skips the test when PostgreSQL's server programs
// are not installed.
void NeedPostgres() {
    if (TemporaryPostgres::ServerBinFolder().isEmpty())
        GTEST_SKIP() << "PostgreSQL's server programs are not installed (package postgresql; "
                        "scripts/bootstrap.sh installs it)";
    // A failed start leaves its message in serverProblem, so the tests after it fail at once with
    // the same text and do not wait for another attempt.
    if (!server && serverProblem.isEmpty())
        server = TemporaryPostgres::Start(&serverProblem);
    ASSERT_TRUE(server) << serverProblem.toStdString();
}

class EventArchiveTest : public ::testing::TestWithParam<Backend> {
protected:
    // A skip or a failed assertion inside NeedPostgres() returns from that function alone, but
    // GoogleTest sees it after SetUp and does not run the test body.
    void SetUp() override {
        if (GetParam() == Backend::Postgres)
            NeedPostgres();
        ASSERT_TRUE(folder_.isValid());
    }

    // A new, empty archive of the backend.
    QString NewUrl() {
        // archives_ starts again at 0 for each test, which is enough for files in the test's own
        // folder. Databases share one server, so their names also carry the static databases_: if
        // earlier tests made five, the next test's first is archive_6_1.
        ++archives_;
        if (GetParam() == Backend::Sqlite)
            return QStringLiteral("sqlite:") +
                   folder_.filePath(QStringLiteral("a%1.sqlite").arg(archives_));
        QString error;
        const QString url = server->CreateDatabase(
            QStringLiteral("archive_%1_%2").arg(++databases_).arg(archives_), &error);
        EXPECT_FALSE(url.isEmpty()) << error.toStdString();
        return url;
    }

    void Open(EventArchive& archive, const QString& url) {
        QString error;
        ASSERT_TRUE(archive.Open(url, &error)) << error.toStdString();
    }

    // A connection of the test's own to the archive, for looking behind the archive's back.
    QSqlDatabase Raw(const QString& url) {
        const ArchiveLocation location = *ParseArchiveUrl(url).location;
        // The connection has a fixed name, so there can be one at a time. The caller removes it
        // with removeDatabase() after its QSqlDatabase and queries are gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(
            GetParam() == Backend::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
            QStringLiteral("raw"));
        // For SQLite the database name is the path of the file; the host and user set below matter
        // to PostgreSQL.
        db.setDatabaseName(location.kind == ArchiveKind::Sqlite ? location.path
                                                                : location.database);
        db.setHostName(location.host);
        if (location.port > 0)
            db.setPort(location.port);
        db.setUserName(location.user);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        return db;
    }

    void RunRaw(const QString& url, const QStringList& statements) {
        {
            // The inner scope ends the query and the handle before removeDatabase(); Qt warns
            // about a connection removed while it is still in use.
            QSqlDatabase db = Raw(url);
            QSqlQuery query(db);
            for (const QString& statement : statements)
                EXPECT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }

    std::vector<ArchiveRow> All(EventArchive& archive, const ArchiveFilter& filter = {}) {
        QString error;
        // A limit of 0 asks for all matching rows.
        const auto rows = archive.Events(filter, 0, &error);
        EXPECT_TRUE(rows) << error.toStdString();
        return rows ? *rows : std::vector<ArchiveRow>{};
    }

    StoreResult Store(EventArchive& archive, const QString& site, const ControllerIdentity& who,
                      const std::vector<ArchivedEvent>& events) {
        QString error;
        const auto result = archive.Store(site, who, events, &error);
        EXPECT_TRUE(result) << error.toStdString();
        // No real store counts -1, so after a failure the caller's checks of the counts fail too.
        return result.value_or(StoreResult{-1, -1});
    }

    static inline int databases_ = 0;
    QTemporaryDir folder_;
    int archives_ = 0;
};

TEST_P(EventArchiveTest, StoresARecordOnceHoweverOftenItIsRead) {
    EventArchive archive;
    Open(archive, NewUrl());
    const std::vector<ArchivedEvent> firstRead{
        Event(0, At("2025-03-01 08:00:00"), 0x01, 42, QStringLiteral("Иван Петров")),
        Event(1, At("2025-03-01 08:00:10"), 0x30, 0, QString(), QStringLiteral("Врата")),
        Event(2, At("2025-03-01 08:01:00"), 0x11, 7, QStringLiteral("Мария")),
    };
    // An empty archive takes all three, which sets the baseline for the second read.
    const StoreResult first = Store(archive, QStringLiteral("Северен вход"), NorthGate, firstRead);
    EXPECT_EQ(first.added, 3);
    EXPECT_EQ(first.alreadyThere, 0);

    // A whole-memory read after a read of new events: the same records, one more, and the memory
    // has wrapped over address 0, whose new record is another event.
    std::vector<ArchivedEvent> secondRead = firstRead;
    secondRead.push_back(
        Event(3, At("2025-03-02 09:00:00"), 0x01, 42, QStringLiteral("Иван Петров")));
    secondRead.push_back(
        Event(0, At("2025-04-01 07:00:00"), 0x01, 42, QStringLiteral("Иван Петров")));
    // The batch now has six records: the three of the first read, address 3, address 0 with a
    // later time, and the first record again.
    secondRead.push_back(secondRead.front()); // twice in one batch
    const StoreResult second =
        Store(archive, QStringLiteral("Северен вход"), NorthGate, secondRead);
    // Address 3 and the new record at address 0 are added. The three old records and the repeated
    // one make four already there, so neither the address alone nor a repeat inside one batch may
    // decide it.
    EXPECT_EQ(second.added, 2);
    EXPECT_EQ(second.alreadyThere, 4);

    // The same records of another controller are its own.
    EXPECT_EQ(Store(archive, QStringLiteral("Северен вход"), Warehouse, firstRead).added, 3);

    // Key 42 has address 0 of both controllers at the same second, then address 3 of 2 March, then
    // the new address 0 of 1 April: four rows, sorted by time and not by address.
    const std::vector<ArchiveRow> rows = All(archive, Filter().Key(42));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].controller, NorthGate);
    EXPECT_EQ(rows[0].event, firstRead[0]);
    EXPECT_EQ(rows[0].site, QStringLiteral("Северен вход"));
    EXPECT_EQ(rows[3].event.occurredAt, QStringLiteral("2025-04-01 07:00:00"));
}

TEST_P(EventArchiveTest, ManyRecordsAndTheirTextsComeBackWhole) {
    EventArchive archive;
    Open(archive, NewUrl());
    // More records than one statement carries, texts that would be SQL if pasted in, an undated
    // record (a controller without a clock keeps only a number).
    std::vector<ArchivedEvent> events;
    // The times rise by two seconds with the address, so the order by time is also the order of
    // the vector, and rows[249] can be compared with events[249].
    for (int address = 0; address < 250; ++address)
        events.push_back(Event(address, At("2025-05-01 00:00:00").addSecs(address * 2), 0x01,
                               address % 9 + 1,
                               QStringLiteral("O'Brien\"); DROP TABLE events; --")));
    // There is no date to pack here, so the stamp is replaced by a plain number, which
    // RecordNumber() must give back below.
    ArchivedEvent undated = Event(250, {}, 0x47, 0, QString(), QStringLiteral("Аларми"));
    undated.stamp = 0x1234;
    undated.occurredAt.clear();
    events.push_back(undated);
    EXPECT_EQ(Store(archive, QStringLiteral("Склад'; --"), Warehouse, events).added, 251);

    const std::vector<ArchiveRow> rows = All(archive);
    ASSERT_EQ(rows.size(), 251u);
    EXPECT_EQ(rows[0].event, events[0]);
    EXPECT_EQ(rows[249].event, events[249]);
    // Its stamp 0x1234 is lower than that of every dated record, so sorting by the stamp alone
    // would put it first.
    EXPECT_EQ(rows[250].event, undated) << "undated records come last";
    EXPECT_EQ(rows[250].event.RecordNumber(), 0x1234);
    EXPECT_EQ(rows[0].site, QStringLiteral("Склад'; --"));
    // The same text in lower case still finds the 250 dated records; the undated one has no holder
    // and stays out.
    EXPECT_EQ(
        All(archive, Filter().Holder(QStringLiteral("o'brien\"); drop table events; --"))).size(),
        250u);
}

TEST_P(EventArchiveTest, FiltersBySiteKeyHolderDaysAndGroup) {
    EventArchive archive;
    Open(archive, NewUrl());
    // The times sit on both sides of the month's borders. 23:59:58 is the last time of a day that
    // the two-second steps can hold, and 00:00:00 is the first.
    Store(archive, QStringLiteral("Север"), NorthGate,
          {Event(10, At("2025-02-28 23:59:58"), 0x01, 42, QStringLiteral("Иван Петров")),
           Event(11, At("2025-03-01 00:00:00"), 0x01, 42, QStringLiteral("Иван Петров")),
           Event(12, At("2025-03-15 12:00:00"), 0x11, 42, QStringLiteral("Иван Петров"),
                 QStringLiteral("Ключ Грешен")),
           Event(13, At("2025-03-31 23:59:58"), 0x00, 7, QStringLiteral("Мария Иванова")),
           Event(14, At("2025-04-01 00:00:00"), 0x01, 42, QStringLiteral("Иван  ПЕТРОВ"))});
    Store(archive, QStringLiteral("Склад"), Warehouse,
          {Event(20, At("2025-03-10 10:00:00"), 0x01, 42, QStringLiteral("Георги")),
           Event(21, At("2025-03-11 10:00:00"), 0x30, 0, QString(), QStringLiteral("Врата"))});

    struct Case {
        const char* name;
        ArchiveFilter filter;
        std::vector<int> addresses;
    };
    const QDate march1(2025, 3, 1);
    const QDate march31(2025, 3, 31);
    // Expected addresses are in order of time across both sites: 20 and 21 of 10 and 11 March fall
    // between 11 and 12. Key 42 belongs to different people at the two sites, so the key filter
    // alone also finds 20. The holder filter must fold Cyrillic letters, which SQLite's own LIKE
    // does not do, and treat runs of spaces as one, since record 14 holds "Иван  ПЕТРОВ".
    const Case cases[] = {
        {"nothing", {}, {10, 11, 20, 21, 12, 13, 14}},
        {"site", Filter().Site(QStringLiteral("Склад")), {20, 21}},
        {"unknown site", Filter().Site(QStringLiteral("Юг")), {}},
        {"key at every site", Filter().Key(42), {10, 11, 20, 12, 14}},
        {"key at a site", Filter().Site(QStringLiteral("Север")).Key(42), {10, 11, 12, 14}},
        {"holder in any case and spacing",
         Filter().Holder(QStringLiteral(" иван петров")),
         {10, 11, 12, 14}},
        {"part of the holder's name", Filter().Holder(QStringLiteral("петр")), {10, 11, 12, 14}},
        {"a part anywhere in the name",
         Filter().Holder(QStringLiteral("Иван")),
         {10, 11, 12, 13, 14}},
        {"a wildcard typed is a plain character", Filter().Holder(QStringLiteral("%")), {}},
        {"holder and month",
         Filter().Holder(QStringLiteral("Иван Петров")).From(march1).To(march31),
         {11, 12}},
        {"a month takes its last day whole",
         Filter().From(march1).To(march31),
         {11, 20, 21, 12, 13}},
        {"from only", Filter().From(QDate(2025, 3, 31)), {13, 14}},
        {"to only", Filter().To(QDate(2025, 2, 28)), {10}},
        {"group", Filter().Group(QStringLiteral("Ключ Грешен")), {12}},
        {"group and site",
         Filter().Site(QStringLiteral("Склад")).Group(QStringLiteral("Врата")),
         {21}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Addresses(All(archive, c.filter)), c.addresses) << c.name;

    QString error;
    // The limit cuts after sorting, so it gives the three earliest records of both sites together.
    const auto limited = archive.Events({}, 3, &error);
    ASSERT_TRUE(limited);
    EXPECT_EQ(Addresses(*limited), (std::vector<int>{10, 11, 20}));
}

TEST_P(EventArchiveTest, CountsEventsPerDayAndSumsUpSites) {
    EventArchive archive;
    Open(archive, NewUrl());
    ArchivedEvent undated = Event(5, {}, 0x47, 0, QString(), QStringLiteral("Аларми"));
    undated.occurredAt.clear();
    Store(archive, QStringLiteral("Север"), NorthGate,
          {Event(1, At("2025-03-01 08:00:00"), 0x01, 42, QStringLiteral("Иван")),
           Event(2, At("2025-03-01 18:00:00"), 0x01, 42, QStringLiteral("Иван")),
           Event(3, At("2025-03-03 08:00:00"), 0x01, 7, QStringLiteral("Мария")), undated});
    Store(archive, QStringLiteral("Склад"), Warehouse,
          {Event(1, At("2025-03-03 09:00:00"), 0x01, 42, QStringLiteral("Георги"))});
    // A store without events still registers the site and its controller, which the summary below
    // shows with 1 controller and 0 events.
    Store(archive, QStringLiteral("Празен"), Warehouse, {});

    QString error;
    const auto days = archive.EventsPerDay({}, &error);
    ASSERT_TRUE(days) << error.toStdString();
    // 3 March counts one event at each site. 2 March had none and is left out instead of being
    // listed with 0, and the undated record belongs to no day.
    EXPECT_EQ(*days, (std::vector<DayCount>{{QDate(2025, 3, 1), 2}, {QDate(2025, 3, 3), 2}}));
    const auto keyDays = archive.EventsPerDay(Filter().Key(42), &error);
    ASSERT_TRUE(keyDays);
    // Key 7 drops out on 3 March, which leaves one event of the two.
    EXPECT_EQ(*keyDays, (std::vector<DayCount>{{QDate(2025, 3, 1), 2}, {QDate(2025, 3, 3), 1}}));

    const auto sites = archive.Sites(&error);
    ASSERT_TRUE(sites) << error.toStdString();
    ASSERT_EQ(sites->size(), 3u);
    // The sites come back by name: this one was stored last and is listed first.
    EXPECT_EQ((*sites)[0].name, QStringLiteral("Празен"));
    EXPECT_EQ((*sites)[0].controllers, 1);
    EXPECT_EQ((*sites)[0].events, 0);
    EXPECT_EQ((*sites)[1].name, QStringLiteral("Север"));
    // The undated record counts among the four events but takes no part in first and last.
    EXPECT_EQ((*sites)[1].events, 4);
    EXPECT_EQ((*sites)[1].first, QStringLiteral("2025-03-01 08:00:00"));
    EXPECT_EQ((*sites)[1].last, QStringLiteral("2025-03-03 08:00:00"));
    EXPECT_EQ((*sites)[2].name, QStringLiteral("Склад"));
}

TEST_P(EventArchiveTest, AStoreThatFailsHalfWayLeavesTheArchiveAsItWas) {
    const QString url = NewUrl();
    {
        // Opening creates the tables. The trigger below needs the events table to exist, and this
        // archive is closed again before the trigger is added.
        EventArchive archive;
        Open(archive, url);
    }
    // The database refuses key 9999, as a full disk or a dropped connection would refuse a row.
    if (GetParam() == Backend::Sqlite)
        RunRaw(url, {QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON events WHEN "
                                    "NEW.key_number = 9999 BEGIN SELECT RAISE(ABORT, 'refused'); "
                                    "END")});
    else
        RunRaw(url, {QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF "
                                    "NEW.key_number = 9999 THEN RAISE EXCEPTION 'refused'; END IF; "
                                    "RETURN NEW; END $$ LANGUAGE plpgsql"),
                     QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON events FOR EACH ROW "
                                    "EXECUTE FUNCTION refuse()")});
    EventArchive archive;
    Open(archive, url);
    std::vector<ArchivedEvent> events;
    // The refused record is the 121st of 150, so rows ahead of it may already be in when the error
    // comes. RAISE(ABORT) in SQLite undoes just the failing statement; the rest must be rolled
    // back by the store.
    for (int address = 0; address < 150; ++address)
        events.push_back(Event(address, At("2025-01-01 00:00:00").addSecs(address * 60), 1,
                               address == 120 ? 9999 : 1, QStringLiteral("Иван")));
    QString error;
    // Calls the archive itself, because the fixture's Store() would report the wanted failure as
    // an error of the test.
    EXPECT_FALSE(archive.Store(QStringLiteral("Нов обект"), NorthGate, events, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("refused"))) << error.toStdString();
    EXPECT_TRUE(All(archive).empty());
    const auto sites = archive.Sites(&error);
    ASSERT_TRUE(sites);
    EXPECT_TRUE(sites->empty()) << "not even the site stays";

    // The next read completes it.
    events[120].keyNumber = 3;
    // All 150 count as added, which shows that no record of the failed store was left behind.
    EXPECT_EQ(Store(archive, QStringLiteral("Нов обект"), NorthGate, events).added, 150);
}

TEST_P(EventArchiveTest, ReopensItsArchiveAndRefusesANewerOne) {
    const QString url = NewUrl();
    {
        EventArchive archive;
        Open(archive, url);
        Store(archive, QStringLiteral("Север"), NorthGate,
              {Event(1, At("2025-03-01 08:00:00"), 0x01, 42, QStringLiteral("Иван"))});
    }
    {
        EventArchive archive;
        Open(archive, url);
        EXPECT_EQ(All(archive).size(), 1u);
    }
    // Stands for an archive written by a later program, whose tables this one cannot be sure to
    // understand.
    RunRaw(url, {QStringLiteral("UPDATE archive_schema SET version = 99")});
    EventArchive archive;
    QString error;
    EXPECT_FALSE(archive.Open(url, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("по-нова версия"))) << error.toStdString();
    EXPECT_FALSE(archive.IsOpen());
    {
        // Read through the raw connection, as the archive refuses to open. The block ends the
        // handle and the query before the connection is removed.
        QSqlDatabase db = Raw(url);
        QString why;
        EXPECT_EQ(SchemaVersion(db, &why), 99) << "left as it was";
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM events")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

TEST_P(EventArchiveTest, RefusesAnotherApplicationsDatabaseAndLeavesItAsItWas) {
    const QString url = NewUrl();
    RunRaw(url, {QStringLiteral("CREATE TABLE events (id INTEGER, what TEXT)"),
                 QStringLiteral("INSERT INTO events (id, what) VALUES (1, 'not ours')")});
    // Describes the database for comparing before and after. The table names are sorted so that
    // the driver's order does not matter. For SQLite the journal mode is added, because a switch
    // to write-ahead logging is stored in the file and would change another program's database
    // without adding a table.
    const auto tablesAndMode = [&] {
        QSqlDatabase db = Raw(url);
        QStringList state = db.tables();
        state.sort();
        QSqlQuery query(db);
        if (GetParam() == Backend::Sqlite && query.exec(QStringLiteral("PRAGMA journal_mode")) &&
            query.next())
            state << query.value(0).toString();
        return state;
    };
    const QStringList before = tablesAndMode();
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    // The second attempt shows that the first refusal left nothing behind that would make the
    // database look like an archive.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The archive is created and destroyed inside the captured work, so warnings printed while
        // it closes are caught as well as those from opening.
        const QString printed = StandardErrorOf([&] {
            EventArchive archive;
            QString error;
            EXPECT_FALSE(archive.Open(url, &error));
            EXPECT_TRUE(error.contains(QStringLiteral("друго приложение (events)")))
                << error.toStdString();
            EXPECT_FALSE(archive.IsOpen());
        });
        EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
        EXPECT_EQ(tablesAndMode(), before) << "attempt " << attempt;
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }
}

TEST_P(EventArchiveTest, ProgramsOpeningOneNewArchiveAtOnceAllGetIt) {
    constexpr int Programs = 4;
    // Whether the programs collide depends on timing, so the race is run five times, each on a new
    // archive.
    for (int round = 0; round < 5; ++round) {
        const QString url = NewUrl();
        std::latch start(Programs);
        // Sized before the threads start: every thread writes to its own element, and the
        // references stay valid because the vector does not grow.
        std::vector<QString> errors(Programs);
        std::vector<std::thread> programs;
        for (int program = 0; program < Programs; ++program)
            programs.emplace_back([&, program] {
                // Each thread has its own archive, since a Qt database connection may be used only
                // in the thread that created it.
                EventArchive archive;
                QString& error = errors[static_cast<std::size_t>(program)];
                // Holds the threads until all four have arrived, so that they meet an archive
                // without tables together.
                start.arrive_and_wait();
                if (archive.Open(url, &error))
                    archive.Store(QStringLiteral("Обект %1").arg(program), NorthGate,
                                  {Event(program, At("2025-03-01 08:00:00"), 0x01, 42,
                                         QStringLiteral("Иван"))},
                                  &error);
            });
        for (std::thread& program : programs)
            program.join();
        for (const QString& error : errors)
            EXPECT_TRUE(error.isEmpty()) << "round " << round << ": " << error.toStdString();
        EventArchive archive;
        Open(archive, url);
        // Each program stores one record under its own address, so four rows mean that none was
        // lost or taken for another's.
        EXPECT_EQ(All(archive).size(), static_cast<std::size_t>(Programs)) << "round " << round;
    }
}

// Runs the TEST_P bodies above once for each backend. The last argument names the runs, so a
// report ends in /Sqlite or /Postgres instead of /0 or /1.
INSTANTIATE_TEST_SUITE_P(Backends, EventArchiveTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

class PostgresPassword : public ::testing::Test {
protected:
    void SetUp() override { NeedPostgres(); }
};

TEST_F(PostgresPassword, GoesToTheServerAndIsKeptNowhere) {
    QString problem;
    ASSERT_FALSE(server->CreateDatabase(QStringLiteral("guarded"), &problem).isEmpty());
    // A role that must give its password; the server asks for it on the socket too.
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
        db.setHostName(server->SocketFolder());
        db.setUserName(server->User());
        db.setDatabaseName(QStringLiteral("guarded"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE ROLE tech LOGIN PASSWORD 'Tr1cky:@/pw'")));
        // Opening a new archive creates its tables, so the role needs the right to create in this
        // schema.
        ASSERT_TRUE(query.exec(QStringLiteral("GRANT ALL ON SCHEMA public TO tech")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    // Comes after the role exists and the administrator's connection has done its work; from here
    // on tech has to give a password.
    ASSERT_TRUE(server->RequirePassword(QStringLiteral("tech"), &problem)) << problem.toStdString();

    // The password contains a colon, an at sign and a slash, which separate the parts of a URL and
    // are therefore percent-encoded. The host part stays empty and the socket's folder goes into
    // the query, because a path cannot stand as a host there.
    const QString withPassword =
        QStringLiteral("postgresql://tech:Tr1cky%3A%40%2Fpw@/guarded?host=") +
        server->SocketFolder();
    EventArchive archive;
    QString error;
    ASSERT_TRUE(archive.Open(withPassword, &error)) << error.toStdString();
    EXPECT_FALSE(archive.DisplayUrl().contains(QStringLiteral("Tr1cky")));
    // The archive is still open, so its connection is in this list. Passing false looks a
    // connection up without trying to open it.
    for (const QString& name : QSqlDatabase::connectionNames())
        EXPECT_TRUE(QSqlDatabase::database(name, false).password().isEmpty()) << name.toStdString();

    const QString wrong =
        QStringLiteral("postgresql://tech:Wr0ng-pw@/guarded?host=") + server->SocketFolder();
    EventArchive refused;
    EXPECT_FALSE(refused.Open(wrong, &error));
    // The message must name the role, so that the user knows which login failed, but not repeat
    // the password that was tried.
    EXPECT_TRUE(error.contains(QStringLiteral("tech"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("Wr0ng-pw"))) << error.toStdString();
}

} // namespace
} // namespace zrt::archive
