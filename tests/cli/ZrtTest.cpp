// zrt as a script runs it: the real executable against the real simulator on a pseudo-terminal,
// its output, its files and its exit statuses.
#include "ZrtRun.h"
#include "cli/EventOutput.h"
#include "cli/ExitStatus.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::cli {
namespace {

// Starts a simulator with a chosen state or fault, runs zrt against its port and checks what a
// script gets: status, standard output, the error line and the written file. Values given to the
// simulator are the ones expected back, so a mismatch points at the path between them. A fault
// written as name@n strikes the nth exchange of the simulator, which makes those tests depend on
// how many exchanges zrt needs before the records. The last test calls the CSV quoting directly,
// with no process.
TEST(Zrt, ExitStatusesTellTheKindOfFailureApart) {
    // Its port opens but gets no answers. The bad command lines and the missing backup file must
    // therefore be noticed without waiting for the controller, or they would end as ExitNoAnswer.
    Simulator silent({QStringLiteral("--fault"), QStringLiteral("silence")});
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{"bogus"}, ExitBadCommandLine},
        {{"events", "--port", silent.Port()}, ExitBadCommandLine},
        {{"events", "--port", silent.Port(), "--new", "--last", "3"}, ExitBadCommandLine},
        {{"clock", "--port", silent.Port(), "--set", "2024-13-01T00:00:00"}, ExitBadCommandLine},
        {{"identify", "--port", "/nonexistent/ttyZRT"}, ExitPortNotOpened},
        {{"identify", "--port", silent.Port(), "--timeout", "2"}, ExitNoAnswer},
        {{"config", "--port", silent.Port(), "diff", "/nonexistent/backup.json"}, ExitFileError},
    };
    for (const auto& c : cases) {
        const ZrtRun run = Zrt(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(u' ').toStdString();
        if (c.status != ExitOk) {
            EXPECT_TRUE(run.err.startsWith(QStringLiteral("zrt"))) << run.err.toStdString();
            // One newline means one line for each failure, so a script can log it as it is.
            EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        }
    }
}

TEST(Zrt, IdentifyClockAndKeyCountOfAKnownController) {
    // Everything checked below is set here rather than left to the simulator's defaults, except
    // the line type, which identify has to find without --sync.
    Simulator sim({"--model", "B200-0300", "--date", "2010-05-06", "--qc", "7", "--keys", "12",
                   "--clock", "2024-02-29T14:30:00"});
    const ZrtRun identify = Zrt({"identify", "--port", sim.Port(), "--json"});
    ASSERT_EQ(identify.status, ExitOk) << identify.err.toStdString();
    const QJsonObject id = Json(identify);
    EXPECT_EQ(id.value("model").toString(), QStringLiteral("B200"));
    EXPECT_EQ(id.value("version").toString(), QStringLiteral("0300"));
    EXPECT_EQ(id.value("productionDate").toString(), QStringLiteral("2010-05-06"));
    EXPECT_EQ(id.value("qcMark").toInt(), 7);
    EXPECT_EQ(id.value("lineType").toString(), QStringLiteral("Net"));

    const ZrtRun keys = Zrt({"keys", "--port", sim.Port(), "--sync", "net", "count", "--json"});
    ASSERT_EQ(keys.status, ExitOk) << keys.err.toStdString();
    EXPECT_EQ(Json(keys).value("total").toInt(), 12);
    EXPECT_EQ(Json(keys).value("active").toInt(), 12);

    const ZrtRun clock = Zrt({"clock", "--port", sim.Port(), "--sync", "net"});
    ASSERT_EQ(clock.status, ExitOk) << clock.err.toStdString();
    // The prefix stops at the tens of minutes, so a clock that has moved on still matches, from
    // 14:30 to 14:39.
    EXPECT_TRUE(clock.out.startsWith(QStringLiteral("2024-02-29T14:3"))) << clock.out.toStdString();

    const ZrtRun set =
        Zrt({"clock", "--port", sim.Port(), "--sync", "net", "--set", "2031-12-30T23:59:00"});
    ASSERT_EQ(set.status, ExitOk) << set.err.toStdString();
    // Tighter than before, since the time was just set: 23:59:00 to 23:59:09 match.
    EXPECT_TRUE(set.out.startsWith(QStringLiteral("2031-12-30T23:59:0"))) << set.out.toStdString();

    // For machines the controller's local time carries the computer's offset for that date.
    const ZrtRun json = Zrt({"clock", "--port", sim.Port(), "--sync", "net", "--json"});
    ASSERT_EQ(json.status, ExitOk) << json.err.toStdString();
    const QString read = Json(json).value("clock").toString();
    // The first 19 characters are the time without its offset. Parsed alone they count as the
    // computer's local time, which yields the offset valid on that date and not today's, so summer
    // time can't upset the comparison.
    const QDateTime local =
        QDateTime::fromString(read.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    ASSERT_TRUE(local.isValid()) << read.toStdString();
    EXPECT_EQ(QDateTime::fromString(read, Qt::ISODate).offsetFromUtc(), local.offsetFromUtc())
        << read.toStdString();
    // 19 characters of date and time plus 6 of offset, as in 2031-12-30T23:59:04+02:00; a bare "Z"
    // would give 20.
    EXPECT_EQ(read.size(), 25) << read.toStdString();
}

TEST(Zrt, NewEventsAppendedTwiceGiveEveryEventOnce) {
    Simulator sim({"--events", "40", "--new-events", "15"});
    QTemporaryDir folder;
    const QString log = folder.filePath("events.csv");
    // The first round takes all 15 new events. The second finds none left and must add neither
    // records nor another header.
    for (int round = 0; round < 2; ++round) {
        const ZrtRun run = Zrt({"events", "--port", sim.Port(), "--sync", "net", "--new",
                                "--append", "--output", log});
        ASSERT_EQ(run.status, ExitOk) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << "no progress line without a terminal";
    }
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // One header and 15 records; a repeated read would give more.
    ASSERT_EQ(lines.size(), 1 + 15);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Ном.,Време,")));
    // The header sits at index 0, so a record's index equals its number.
    for (int record = 1; record <= 15; ++record)
        EXPECT_TRUE(lines.at(record).startsWith(QString::number(record) + u','));
    // The CSV is for machines: ISO 8601 with the offset, whatever the locale.
    const QString time = lines.at(1).split(u',').at(1);
    EXPECT_TRUE(QDateTime::fromString(time, Qt::ISODate).isValid()) << time.toStdString();
    EXPECT_EQ(time.size(), 25) << time.toStdString();
}

TEST(Zrt, LastEventsAsLogCsvInWindows1251) {
    Simulator sim({"--events", "30"});
    QTemporaryDir folder;
    const QString log = folder.filePath("Log.csv");
    const ZrtRun run = Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "4",
                            "--log-csv", "--output", log});
    ASSERT_EQ(run.status, ExitOk) << run.err.toStdString();
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Addresses pointer - 4 up to the pointer, whose record is the next to be written.
    EXPECT_EQ(bytes.count("\r\n"), 4);
    EXPECT_TRUE(bytes.startsWith("1;"));
    // Cyrillic letters in Windows-1251 are single bytes that do not form the same text when
    // decoded as UTF-8, so finding the word would mean the wrong encoding was written.
    EXPECT_EQ(QString::fromUtf8(bytes).contains(QStringLiteral("Врата")), false)
        << "Windows-1251, not UTF-8";
}

TEST(Zrt, AFailedExchangeEndsTheReadWithItsStatusAndKeepsTheRecordsRead) {
    // Exchanges 1 and 2 identify, 3 asks the pointer, 4 on read records: the sixth fails.
    Simulator sim({"--events", "30", "--fault", "silence@6"});
    QTemporaryDir folder;
    const QString log = folder.filePath("events.csv");
    const ZrtRun run =
        Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "10", "--output", log});
    EXPECT_EQ(run.status, ExitNoAnswer) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("не отговори"))) << run.err.toStdString();
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Exchanges 4 and 5 brought one record each before the sixth failed: the header and two
    // records make 3 newlines.
    EXPECT_EQ(file.readAll().count('\n'), 1 + 2);
}

TEST(Zrt, AGarbledReplyIsToldApartFromSilence) {
    // The sixth exchange answers from the wrong address: a reply came, but not a readable one.
    Simulator sim({"--events", "30", "--fault", "bad-address@6"});
    QTemporaryDir folder;
    const ZrtRun run = Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "10",
                            "--output", folder.filePath("events.csv")});
    // Silence and a garbled reply share a status, so only the message tells them apart; hence one
    // text must be there and the other must not.
    EXPECT_EQ(run.status, ExitNoAnswer) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("повреден"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("не отговори"))) << run.err.toStdString();

    // Every reply garbled: the identification says so instead of "does not answer".
    Simulator garbled({"--fault", "bad-address"});
    // No exchange succeeds here, so zrt gives up during identification, before any record is asked
    // for.
    const ZrtRun identify = Zrt({"identify", "--port", garbled.Port(), "--timeout", "2"});
    EXPECT_EQ(identify.status, ExitNoAnswer) << identify.err.toStdString();
    EXPECT_TRUE(identify.err.contains(QStringLiteral("повредени"))) << identify.err.toStdString();
}

TEST(EventCsv, FieldsAreQuotedOnlyWhereCsvNeedsIt) {
    // A space alone is no reason for quotes; a comma or a quote is.
    EXPECT_EQ(CsvField(QStringLiteral("Врата отворена")), QStringLiteral("Врата отворена"));
    EXPECT_EQ(CsvField(QStringLiteral("Иванов, Иван")), QStringLiteral("\"Иванов, Иван\""));
    // Inner quotes are doubled first and the field is then wrapped in a pair, which makes three at
    // each end.
    EXPECT_EQ(CsvField(QStringLiteral("\"Ели\"")), QStringLiteral("\"\"\"Ели\"\"\""));
}

} // namespace
} // namespace zrt::cli
