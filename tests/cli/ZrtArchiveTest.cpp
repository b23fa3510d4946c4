// zrt and the event archive as a script uses them: reads stored with --archive (once however
// often read), the sites and the queries of `zrt archive`, and their refusals.
#include "SimProcess.h"
#include "cli/ExitStatus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::cli {
namespace {

// The tests run the zrt program as a child process against a simulated controller and an SQLite
// archive in a temporary folder, then judge it by its exit status and its two output streams,
// which Result carries. Within a test the runs share the archive, so their order matters: reads
// fill it first, and the site list and queries then check what was stored. Expected query results
// are worked out from an earlier run's JSON, not from fixed event data.
struct Result {
    int status = -1;
    QString out;
    QString err;
};

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder, no
// archive and a simulator whose new events have not been read.
class ZrtArchiveTest : public ::testing::Test {
protected:
    // zrt with a settings folder of the test's own, so the default site is the program's.
    Result Zrt(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath("config"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZRT_EXECUTABLE), arguments);
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(process.waitForFinished(120'000)) << arguments.join(u' ').toStdString();
        // exitCode() means nothing after a crash, so a crash or a kill is reported as -1.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Must stay above url, whose initializer calls folder.filePath(): members are initialized in
    // the order of their declaration.
    QTemporaryDir folder;
    const QString url = QStringLiteral("sqlite:") + folder.filePath("archive.sqlite");
    // Ten of the thirty events are new, which gives the counts 10 and 20 below. The model, the
    // date and the QC mark come back in the query's fields.
    testsim::SimProcess sim{{"--no-pacing", "--events", "30", "--new-events", "10", "--seed", "3",
                             "--model", "B200-0300", "--date", "2010-05-06", "--qc", "7"}};
};

TEST_F(ZrtArchiveTest, ReadsAreStoredOnceAndAnswerQueries) {
    // LinkPath() is of use only once the simulator is up, so this comes before any run.
    ASSERT_TRUE(sim.IsReady()) << sim.ErrorText().toStdString();
    const Result fresh = Zrt({"events", "--port", sim.LinkPath(), "--sync", "net", "--new",
                              "--archive", url, "--site", "Север"});
    ASSERT_EQ(fresh.status, ExitOk) << fresh.err.toStdString();
    // The message gives ten records read, ten stored as new, none already there and none waiting
    // in the journal. Comparing the whole output also proves that no CSV rows were printed.
    EXPECT_EQ(fresh.out, QStringLiteral("Архив %1, обект „Север“: прочетени 10 записа, записани "
                                        "10 нови събития; вече налични там: 0; чакат в дневника "
                                        "на събитията: 0.\n")
                             .arg(url))
        << "no CSV on standard output with --archive alone";

    // The whole memory after the new events, with a CSV file beside the archive.
    const QString csv = folder.filePath("events.csv");
    // --last 100 asks for more than the memory holds, so all 30 records come: the 10 stored by the
    // first run are found again and 20 are added. With --output the records go to the file, and
    // standard output carries a single JSON summary.
    const Result all = Zrt({"events", "--port", sim.LinkPath(), "--sync", "net", "--last", "100",
                            "--archive", url, "--site", "Север", "--output", csv, "--json"});
    ASSERT_EQ(all.status, ExitOk) << all.err.toStdString();
    const QJsonObject stored = QJsonDocument::fromJson(all.out.toUtf8()).object();
    EXPECT_EQ(stored.value("records").toInt(), 30);
    EXPECT_EQ(stored.value("archive").toObject().value("added").toInt(), 20);
    EXPECT_EQ(stored.value("archive").toObject().value("alreadyThere").toInt(), 10);
    // The default of -1 makes an absent field fail; a plain toInt() would give 0 and pass.
    EXPECT_EQ(stored.value("archive").toObject().value("waiting").toInt(-1), 0);
    EXPECT_TRUE(QFile::exists(csv));

    const Result sites = Zrt({"archive", "sites", "--archive", url, "--json"});
    ASSERT_EQ(sites.status, ExitOk) << sites.err.toStdString();
    const QJsonArray list =
        QJsonDocument::fromJson(sites.out.toUtf8()).object().value("sites").toArray();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].toObject().value("site").toString(), QStringLiteral("Север"));
    // Two runs have read the same controller, and it must still count as one.
    EXPECT_EQ(list[0].toObject().value("controllers").toInt(), 1);
    EXPECT_EQ(list[0].toObject().value("events").toInt(), 30);

    const Result every = Zrt({"archive", "query", "--archive", url, "--json"});
    ASSERT_EQ(every.status, ExitOk) << every.err.toStdString();
    // One object a line, as events --json gives them, with the field names of identify.
    QJsonArray events;
    for (const QString& line : every.out.split(u'\n', Qt::SkipEmptyParts))
        events.append(QJsonDocument::fromJson(line.toUtf8()).object());
    ASSERT_EQ(events.size(), 30);
    const QJsonObject first = events[0].toObject();
    EXPECT_EQ(first.value("model").toString(), QStringLiteral("B200"));
    EXPECT_EQ(first.value("productionDate").toString(), QStringLiteral("2010-05-06"));
    EXPECT_EQ(first.value("qcMark").toInt(), 7);
    EXPECT_FALSE(first.contains("qc"));
    // The archive keeps the controller's local time; the output gives it the computer's offset.
    static const QRegularExpression isoWithOffset(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$)"));
    EXPECT_TRUE(isoWithOffset.match(first.value("time").toString()).hasMatch())
        << first.value("time").toString().toStdString();
    for (const char* bound : {"first", "last"})
        EXPECT_TRUE(isoWithOffset.match(list[0].toObject().value(bound).toString()).hasMatch())
            << bound;
    // The key and day of the first event become the filter of the next query. Other events may
    // share them, so the expected number is counted; it is at least 1, since the first event
    // matches itself.
    const int key = first.value("key").toInt();
    const QString day = first.value("time").toString().left(10);
    int sameKeyThatDay = 0;
    for (const QJsonValue& event : events)
        sameKeyThatDay += event.toObject().value("key").toInt() == key &&
                          event.toObject().value("time").toString().startsWith(day);

    // The same day in --from and --to must select that whole day, so both ends are inclusive.
    const Result byKey = Zrt({"archive", "query", "--archive", url, "--site", "Север", "--key",
                              QString::number(key), "--from", day, "--to", day, "--csv"});
    ASSERT_EQ(byKey.status, ExitOk) << byKey.err.toStdString();
    const QStringList lines = byKey.out.split(u'\n', Qt::SkipEmptyParts);
    // One header line and then a row for each match. The assertion also guards lines[1] below.
    ASSERT_EQ(lines.size(), 1 + sameKeyThatDay);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Време,Обект,Модел,Версия")));
    // The first row must be the event that came first in the JSON, so both forms give the same
    // order.
    EXPECT_TRUE(
        lines[1].startsWith(first.value("time").toString() + QStringLiteral(",Север,B200")));
    // The event code in decimal, as --json gives it.
    EXPECT_EQ(lines[1].split(u',').at(7), QString::number(first.value("code").toInt()))
        << lines[1].toStdString();

    // A site the archive does not know is no error: the run ends well and prints nothing, not even
    // a header.
    const Result otherSite = Zrt({"archive", "query", "--archive", url, "--site", "Юг"});
    EXPECT_EQ(otherSite.status, ExitOk);
    EXPECT_TRUE(otherSite.out.isEmpty());
}

TEST_F(ZrtArchiveTest, ABareArchiveOptionIsTheDataFoldersArchiveUnderTheProfilesName) {
    ASSERT_TRUE(sim.IsReady()) << sim.ErrorText().toStdString();
    const QString data = folder.filePath("data");
    // Another option follows --archive directly, so it has no value and the archive's place comes
    // from --data-dir.
    const Result read = Zrt({"events", "--port", sim.LinkPath(), "--sync", "net", "--last", "5",
                             "--archive", "--data-dir", data});
    ASSERT_EQ(read.status, ExitOk) << read.err.toStdString();
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/Archive.sqlite")));
    // Here --archive is left out altogether, and the same file under --data-dir must be found. The
    // row expected below reads one controller and five events.
    const Result sites = Zrt({"archive", "sites", "--data-dir", data, "--csv"});
    ASSERT_EQ(sites.status, ExitOk) << sites.err.toStdString();
    EXPECT_TRUE(sites.out.contains(QStringLiteral("\nDefault Profile,1,5,")))
        << sites.out.toStdString();
}

TEST_F(ZrtArchiveTest, RefusesBadQueriesAndNeverShowsAPassword) {
    // All but the last case are faults of the command line: an unknown or missing command, options
    // that exclude or need each other, malformed values, a period that ends before it starts. The
    // last one is well formed and fails only because its socket folder does not exist, hence the
    // other status; it is also the one that carries a password.
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{"archive"}, ExitBadCommandLine},
        {{"archive", "drop"}, ExitBadCommandLine},
        {{"archive", "query", "--key", "1", "--holder", "Иван"}, ExitBadCommandLine},
        {{"archive", "query", "--key", "x"}, ExitBadCommandLine},
        {{"archive", "query", "--from", "2025-13"}, ExitBadCommandLine},
        {{"archive", "query", "--from", "2026-12-31", "--to", "2026-12-30"}, ExitBadCommandLine},
        {{"archive", "query", "--json", "--csv"}, ExitBadCommandLine},
        {{"events", "--port", "/nonexistent/tty", "--new", "--site", "Север"}, ExitBadCommandLine},
        {{"archive", "sites", "--archive", "archive.sqlite"}, ExitBadCommandLine},
        {{"events", "--port", "/nonexistent/tty", "--new", "--archive", "mysql://h/db"},
         ExitBadCommandLine},
        {{"archive", "sites", "--archive",
          "postgresql://tech:S3cret-pw@/zrt?host=/nonexistent-socket-folder"},
         ExitFileError},
    };
    for (const auto& c : cases) {
        const Result run = Zrt(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("zrt"))) << run.err.toStdString();
        // Only the first part of the password S3cret-pw is searched for, so a message that shows
        // it cut short fails too.
        EXPECT_FALSE(run.err.contains(QStringLiteral("S3cret"))) << run.err.toStdString();
    }
}

} // namespace
} // namespace zrt::cli
