// zrt events for a program to read: one JSON object a line with the record's own fields, only
// the records from a date on, and a controller without a clock.
#include "ZrtRun.h"
#include "cli/ExitStatus.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::cli {
namespace {

// The tests run zrt against a Simulator that holds a known number of events and check the exit
// status and the JSON lines that come back. InSofia() copies the caller's environment and replaces
// only TZ, so the first test can demand an offset of +02:00 or +03:00 on any computer. The
// simulator's times follow the clock, so the expected times are a pattern or values taken from an
// earlier run.
QProcessEnvironment InSofia() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Sofia"));
    return environment;
}

TEST(Events, JsonIsOneObjectALineWithTheRecordsOwnFields) {
    Simulator sim({"--events", "30"});
    const ZrtRun run =
        Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "5", "--json"}, InSofia());
    ASSERT_EQ(run.status, ExitOk) << run.err.toStdString();
    const std::vector<QJsonObject> records = JsonLines(run);
    ASSERT_EQ(records.size(), 5u) << run.out.toStdString();
    // The simulator dates its records back from the computer's clock; read in winter or summer.
    const QRegularExpression iso(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\+0[23]:00$"));
    // Thirty events fill addresses 0 to 29, so the last five start at 25. "number" counts the
    // lines of the output instead: i = 0 gives number 1 at address 25, i = 4 gives number 5 at
    // address 29.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const QJsonObject& record = records[i];
        EXPECT_EQ(record.value("number").toInt(), static_cast<int>(i) + 1);
        EXPECT_EQ(record.value("address").toInt(), 25 + static_cast<int>(i));
        EXPECT_TRUE(iso.match(record.value("time").toString()).hasMatch())
            << record.value("time").toString().toStdString();
        // isDouble() tells a JSON number from a string or an absent field; toInt() would give 0
        // for both of those.
        EXPECT_TRUE(record.value("code").isDouble());
        EXPECT_TRUE(record.value("key").isDouble());
        EXPECT_FALSE(record.value("group").toString().isEmpty());
        EXPECT_FALSE(record.value("event").toString().isEmpty());
        // The holder may be an empty string, so only the field's presence is required.
        EXPECT_TRUE(record.contains("holder"));
        // A line has either "time" or "recordNumber"; the second belongs to controllers without a
        // clock.
        EXPECT_FALSE(record.contains("recordNumber"));
    }

    // Appended to a file, the numbering goes on.
    QTemporaryDir folder;
    const QString log = folder.filePath("events.ndjson");
    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "2", "--json",
                       "--append", "--output", log})
                      .status,
                  ExitOk);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5); // four records and the empty piece after the last line end
    // Index 2 is the first line of the second round. Both rounds read addresses 28 and 29, so the
    // address starts again at 28 while the number goes on to 3. "address" leads the line because
    // QJsonObject keeps its keys sorted.
    EXPECT_TRUE(lines.at(2).startsWith("{\"address\":28,")) << lines.at(2).toStdString();
    EXPECT_TRUE(lines.at(2).contains("\"number\":3,")) << lines.at(2).toStdString();
}

TEST(Events, SinceKeepsTheRecordsFromThatDateOn) {
    Simulator sim({"--events", "30"});
    const std::vector<QJsonObject> all =
        JsonLines(Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "20", "--json"}));
    ASSERT_EQ(all.size(), 20u);
    // The records step back in time from the clock; from the eighth one's time on.
    const QString from = all[7].value("time").toString().left(19);
    // left(19) cuts the offset off, and ISO times of that length sort as text in time order.
    // Counting, rather than assuming 13 (all[7] to all[19]), stays right if records share a
    // second.
    int expected = 0;
    for (const QJsonObject& record : all)
        expected += record.value("time").toString().left(19) >= from;

    // The count must be the same with and without --last, so the date alone decides which records
    // are kept.
    for (const QStringList& mode : {QStringList{"--last", "20"}, QStringList{}}) {
        const ZrtRun since = Zrt(QStringList{"events", "--port", sim.Port(), "--sync", "net",
                                             "--since", from, "--json"} +
                                 mode);
        ASSERT_EQ(since.status, ExitOk) << since.err.toStdString();
        const std::vector<QJsonObject> kept = JsonLines(since);
        EXPECT_EQ(static_cast<int>(kept.size()), expected) << mode.join(u' ').toStdString();
        for (const QJsonObject& record : kept)
            EXPECT_GE(record.value("time").toString().left(19), from);
    }

    // --new and --since are refused as a pair.
    const ZrtRun withNew =
        Zrt({"events", "--port", sim.Port(), "--sync", "net", "--new", "--since", from});
    EXPECT_EQ(withNew.status, ExitBadCommandLine);
    // 29 February 2024 is a real day, so it is the form of the date that is refused.
    const ZrtRun badDate =
        Zrt({"events", "--port", sim.Port(), "--sync", "net", "--since", "29.02.2024"});
    EXPECT_EQ(badDate.status, ExitBadCommandLine);
}

TEST(Events, AControllerWithoutAClockGivesRecordNumbers) {
    // C300-0100 has no clock in the models database.
    Simulator sim({"--model", "C300-0100", "--events", "12"});
    const ZrtRun run =
        Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "3", "--json"});
    ASSERT_EQ(run.status, ExitOk) << run.err.toStdString();
    const std::vector<QJsonObject> records = JsonLines(run);
    ASSERT_EQ(records.size(), 3u);
    for (const QJsonObject& record : records) {
        // The field must be absent, not null: null is what EventJsonLine() writes for an invalid
        // time when there is a clock.
        EXPECT_FALSE(record.contains("time"));
        EXPECT_TRUE(record.value("recordNumber").isDouble());
    }
    // The date is well formed here. A malformed one gives the same status, so the message has to
    // show that the missing clock is the reason.
    const ZrtRun since = Zrt(
        {"events", "--port", sim.Port(), "--sync", "net", "--last", "3", "--since", "2024-01-01"});
    EXPECT_EQ(since.status, ExitBadCommandLine);
    EXPECT_TRUE(since.err.contains(QStringLiteral("няма часовник"))) << since.err.toStdString();
}

} // namespace
} // namespace zrt::cli
