// Records the controller hands out once (31) against the faults that lost them: zrt killed at
// random moments of a read, the PostgreSQL server stopped in the middle of one, an archive that
// refuses the insert, and a journal on a full disk. The simulator logs every record it hands out;
// after the next run (or zrt archive push) the archive holds each of them, once.
#include "SimProcess.h"
#include "TemporaryPostgres.h"
#include "cli/ExitStatus.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <signal.h>
#include <sys/resource.h>
#include <thread>

namespace zrt::cli {
namespace {

using archive::testing::TemporaryPostgres;

constexpr int NewEvents = 600;

struct ZrtResult {
    int status = -1;
    QString out;
    QString err;
};

// One simulator with a delivered log, and a data folder of its own for zrt (with its journal).
class Site {
public:
    explicit Site(int newEvents = NewEvents)
        : sim_({"--no-pacing", "--events", QString::number(newEvents + 50), "--new-events",
                QString::number(newEvents), "--seed", "5", "--model", "B200-0300", "--date",
                "2010-05-06", "--qc", "7", "--delivered-log", LogPath()}) {}

    bool Ready() const { return sim_.IsReady(); }
    QString Port() const { return sim_.LinkPath(); }
    QString DataFolder() const { return folder_.filePath(QStringLiteral("data")); }
    QString JournalPath() const { return DataFolder() + QStringLiteral("/EventJournal.ndjson"); }
    QString SqliteUrl() const { return QStringLiteral("sqlite:") + folder_.filePath("a.sqlite"); }

    QStringList WithFolders(const QStringList& arguments) const {
        return arguments.mid(0, 1) +
               QStringList{QStringLiteral("--data-dir"), DataFolder(), QStringLiteral("--settings"),
                           folder_.filePath(QStringLiteral("settings.ini"))} +
               arguments.mid(1);
    }
    QStringList ReadNew(const QString& url) const {
        return {"events", "--port", Port(), "--sync", "net", "--new", "--archive", url};
    }

    // zrt to its end; `fileSizeLimit` caps the size of every file it writes.
    ZrtResult Zrt(const QStringList& arguments, rlim_t fileSizeLimit = 0) const {
        QProcess process;
        process.setChildProcessModifier([fileSizeLimit] {
            if (fileSizeLimit == 0)
                return;
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        process.start(QStringLiteral(ZRT_EXECUTABLE), WithFolders(arguments));
        EXPECT_TRUE(process.waitForFinished(120'000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The addresses of each 31 reply that handed out records, in order.
    std::vector<std::vector<int>> Delivered() const {
        std::vector<std::vector<int>> replies;
        QFile log(LogPath());
        if (!log.open(QIODevice::ReadOnly))
            return replies;
        for (const QByteArray& line : log.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            std::vector<int> addresses;
            for (const QByteArray& address : line.split(' '))
                addresses.push_back(address.toInt());
            replies.push_back(addresses);
        }
        return replies;
    }

    // How often the archive holds each address.
    std::map<int, int> Archived(const QString& url) const {
        const ZrtResult query = Zrt({"archive", "query", "--archive", url, "--json"});
        EXPECT_EQ(query.status, ExitOk) << query.err.toStdString();
        std::map<int, int> addresses;
        // One JSON object a line.
        for (const QString& line : query.out.split(u'\n', Qt::SkipEmptyParts))
            ++addresses[QJsonDocument::fromJson(line.toUtf8()).object().value("address").toInt()];
        return addresses;
    }

    int JournalLines() const {
        QFile journal(JournalPath());
        if (!journal.open(QIODevice::ReadOnly))
            return 0;
        return static_cast<int>(journal.readAll().count('\n'));
    }

    // Every record handed out is in the archive exactly once.
    void ExpectArchiveHoldsEveryDeliveredRecordOnce(const QString& url,
                                                    const std::set<int>& lostInFlight = {}) const {
        std::set<int> delivered;
        for (const std::vector<int>& reply : Delivered())
            delivered.insert(reply.begin(), reply.end());
        EXPECT_EQ(delivered.size(), static_cast<std::size_t>(NewEvents))
            << "the simulator has handed out all its new events";
        const std::map<int, int> archived = Archived(url);
        for (const int address : delivered) {
            const auto found = archived.find(address);
            if (found == archived.end())
                EXPECT_TRUE(lostInFlight.contains(address)) << "record " << address << " lost";
            else
                EXPECT_EQ(found->second, 1) << "record " << address;
        }
        EXPECT_EQ(JournalLines(), 0) << "the journal still holds records";
        std::cout << "records handed out " << delivered.size() << ", in the archive at the end "
                  << archived.size() << '\n';
    }

    // Runs until a read of new events ends well: the rest of the new events.
    void ReadTheRest(const QString& url) const {
        const ZrtResult rest = Zrt(ReadNew(url));
        EXPECT_EQ(rest.status, ExitOk) << rest.err.toStdString();
    }

private:
    QString LogPath() const { return folder_.filePath(QStringLiteral("delivered.log")); }

    QTemporaryDir folder_;
    testsim::SimProcess sim_;
};

// The number of 31 replies the simulator has answered so far.
int RepliesSoFar(const Site& site) {
    return static_cast<int>(site.Delivered().size());
}

void WaitForReplies(const Site& site, int atLeast) {
    for (int n = 0; n < 1000 && RepliesSoFar(site) < atLeast; ++n)
        QThread::msleep(10);
}

struct KillTrial {
    int kills = 0;
    int handedOutBeforeTheEnd = 0; // records handed out to the runs that were killed
    std::set<int> inFlight;        // records of the last reply of each killed run
};

// Kills `kills` runs of zrt events --new --archive, each at a random moment once its read has
// begun (0 to 250 ms after its first reply: a few dozen replies).
KillTrial KillRuns(const Site& site, int kills, unsigned seed) {
    KillTrial trial;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 250);
    for (int n = 0; n < kills; ++n) {
        const int before = RepliesSoFar(site);
        QProcess process;
        process.start(QStringLiteral(ZRT_EXECUTABLE),
                      site.WithFolders(site.ReadNew(site.SqliteUrl())));
        if (!process.waitForStarted())
            break;
        for (int wait = 0;
             wait < 1000 && RepliesSoFar(site) == before && process.state() == QProcess::Running;
             ++wait)
            QThread::msleep(5);
        QThread::msleep(static_cast<unsigned long>(delayMs(random)));
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished();
        ++trial.kills;
        const std::vector<std::vector<int>> replies = site.Delivered();
        if (static_cast<int>(replies.size()) > before)
            trial.inFlight.insert(replies.back().begin(), replies.back().end());
        for (std::size_t reply = static_cast<std::size_t>(before); reply < replies.size(); ++reply)
            trial.handedOutBeforeTheEnd += static_cast<int>(replies[reply].size());
    }
    return trial;
}

TEST(ZrtJournalTest, RecordsOfRunsKilledAtRandomMomentsReachTheArchiveOnce) {
    // Four sites side by side, five kills each: twenty kills in the time of five.
    constexpr int Sites = 4;
    constexpr int KillsPerSite = 5;
    std::vector<std::unique_ptr<Site>> sites;
    for (int n = 0; n < Sites; ++n) {
        sites.push_back(std::make_unique<Site>());
        ASSERT_TRUE(sites.back()->Ready());
    }
    std::vector<KillTrial> trials(Sites);
    std::vector<std::thread> lanes;
    for (int n = 0; n < Sites; ++n)
        lanes.emplace_back([&, n] {
            trials[n] = KillRuns(*sites[n], KillsPerSite, 17u + static_cast<unsigned>(n));
            sites[n]->ReadTheRest(sites[n]->SqliteUrl());
        });
    for (std::thread& lane : lanes)
        lane.join();

    int kills = 0;
    int handedOut = 0;
    int inArchive = 0;
    int lostInFlight = 0;
    for (int n = 0; n < Sites; ++n) {
        kills += trials[n].kills;
        handedOut += trials[n].handedOutBeforeTheEnd;
        const std::map<int, int> archived = sites[n]->Archived(sites[n]->SqliteUrl());
        inArchive += static_cast<int>(archived.size());
        for (const int address : trials[n].inFlight)
            lostInFlight += !archived.contains(address);
        // A kill after the controller's reply and before the journal's fsync takes that one
        // reply (two records at most) with it: nothing earlier may be missing.
        sites[n]->ExpectArchiveHoldsEveryDeliveredRecordOnce(sites[n]->SqliteUrl(),
                                                             trials[n].inFlight);
    }
    EXPECT_EQ(kills, Sites * KillsPerSite);
    EXPECT_GT(handedOut, 0) << "no kill came during a read";
    std::cout << "kills " << kills << ", records handed out to the killed runs " << handedOut
              << ", handed out in all " << Sites * NewEvents << ", in the archive at the end "
              << inArchive << " (missing: " << lostInFlight
              << " in the reply a kill came after, before its fsync; "
              << Sites * NewEvents - inArchive - lostInFlight << " others)\n";
}

// A database of a throwaway server, and a role that may read it but not insert.
class PostgresSite : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        server_ = TemporaryPostgres::Start(&error);
        if (!server_)
            GTEST_SKIP() << error.toStdString();
        url_ = server_->CreateDatabase(QStringLiteral("journal"), &error);
        ASSERT_FALSE(url_.isEmpty()) << error.toStdString();
        ASSERT_TRUE(site_.Ready());
    }

    // Runs SQL on the test's database as its owner.
    void Execute(const QString& sql) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "owner");
            db.setHostName(server_->SocketFolder());
            db.setPort(5432);
            db.setUserName(server_->User());
            db.setDatabaseName(QStringLiteral("journal"));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase("owner");
    }

    std::unique_ptr<TemporaryPostgres> server_;
    QString url_;
    Site site_;
};

TEST_F(PostgresSite, AServerStoppedMidReadLeavesTheRecordsInTheJournalForThePush) {
    QProcess read;
    read.start(QStringLiteral(ZRT_EXECUTABLE), site_.WithFolders(site_.ReadNew(url_)));
    ASSERT_TRUE(read.waitForStarted());
    // Well into the read: several batches stored, more on their way.
    WaitForReplies(site_, NewEvents / 4);
    QString error;
    ASSERT_TRUE(server_->Stop(&error)) << error.toStdString();
    ASSERT_TRUE(read.waitForFinished(60'000));
    EXPECT_EQ(read.exitCode(), ExitFileError);
    const QString err = QString::fromUtf8(read.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("В дневника ") + site_.JournalPath() +
                             QStringLiteral(" чакат записи")))
        << err.toStdString();
    EXPECT_GT(site_.JournalLines(), 0);

    ASSERT_TRUE(server_->Restart(&error)) << error.toStdString();
    const ZrtResult push = site_.Zrt({"archive", "push", "--archive", url_, "--json"});
    ASSERT_EQ(push.status, ExitOk) << push.err.toStdString();
    const QJsonObject pushed = QJsonDocument::fromJson(push.out.toUtf8()).object();
    EXPECT_GT(pushed.value("waiting").toInt(), 0);
    EXPECT_EQ(pushed.value("left").toInt(), 0);
    site_.ReadTheRest(url_);
    site_.ExpectArchiveHoldsEveryDeliveredRecordOnce(url_);
}

TEST_F(PostgresSite, AStoreRefusedKeepsTheRecordsUntilAnArchiveTakesThem) {
    // The schema made by its owner; a second role may read but not insert.
    const ZrtResult made = site_.Zrt({"archive", "sites", "--archive", url_});
    ASSERT_EQ(made.status, ExitOk) << made.err.toStdString();
    Execute(QStringLiteral("CREATE ROLE reader LOGIN"));
    Execute(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO reader"));
    QString readerUrl = url_;
    readerUrl.replace(QStringLiteral("//zrt@"), QStringLiteral("//reader@"));

    const ZrtResult refused = site_.Zrt(site_.ReadNew(readerUrl));
    EXPECT_EQ(refused.status, ExitFileError) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("които контролерът вече е предал")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("сървърът не разрешава това на потребителя")))
        << refused.err.toStdString();
    int handedOut = 0;
    for (const std::vector<int>& reply : site_.Delivered())
        handedOut += static_cast<int>(reply.size());
    EXPECT_GT(handedOut, 0);
    EXPECT_EQ(site_.JournalLines(), handedOut) << "every record handed out waits in the journal";

    // The next run into an archive that takes them stores the journal's first.
    site_.ReadTheRest(url_);
    site_.ExpectArchiveHoldsEveryDeliveredRecordOnce(url_);
}

TEST(ZrtJournalTest, AJournalOnAFullDiskStopsTheReadAndLosesNothing) {
    Site site;
    ASSERT_TRUE(site.Ready());
    // The data folder made and filled first, with no cap.
    ASSERT_EQ(site.Zrt({"archive", "sites", "--archive", site.SqliteUrl()}).status, ExitOk);
    // Room for a few replies' records in the journal.
    const ZrtResult capped =
        site.Zrt({"events", "--port", site.Port(), "--sync", "net", "--new"}, 3000);
    EXPECT_EQ(capped.status, ExitFileError);
    EXPECT_TRUE(capped.err.contains(site.JournalPath() + QStringLiteral(" не може да бъде записан: "
                                                                        "файлът стана по-голям")))
        << capped.err.toStdString();
    int handedOut = 0;
    for (const std::vector<int>& reply : site.Delivered())
        handedOut += static_cast<int>(reply.size());
    ASSERT_GT(handedOut, 0);
    EXPECT_LT(handedOut, NewEvents) << "the read went on without its journal";
    // Every record handed out went to standard output (the header, then one line a record), and
    // those the journal took are still there: the run did not end well.
    EXPECT_EQ(capped.out.count(u'\n'), 1 + handedOut) << capped.out.toStdString();
    const int journaled = site.JournalLines();
    EXPECT_GT(journaled, 0);
    EXPECT_LT(journaled, handedOut);

    // The next run stores what the journal holds, then the rest.
    site.ReadTheRest(site.SqliteUrl());
    EXPECT_EQ(static_cast<int>(site.Archived(site.SqliteUrl()).size()),
              journaled + NewEvents - handedOut);
    EXPECT_EQ(site.JournalLines(), 0);
}

} // namespace
} // namespace zrt::cli
