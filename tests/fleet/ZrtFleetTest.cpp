// zrt fleet as a script and a person use it: JSON lines and CSV in the fleet's order with the
// machine forms of times and dates, the table in words, and its refusals.
#include "FleetFixture.h"
#include "ZrtRun.h"
#include "cli/ExitStatus.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::cli {
namespace {

class ZrtFleetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QString error;
        ASSERT_TRUE(fleet::testing::FillFleet(url, QDate::currentDate(), &error))
            << error.toStdString();
    }

    QTemporaryDir folder;
    const QString url = QStringLiteral("sqlite:") + folder.filePath("fleet.sqlite");
};

TEST_F(ZrtFleetTest, JsonLinesAndCsvComeMostUrgentFirst) {
    const ZrtRun json = Zrt({"fleet", "--archive", url, "--json"});
    ASSERT_EQ(json.status, ExitOk) << json.err.toStdString();
    const std::vector<QJsonObject> lines = JsonLines(json);
    QStringList sites;
    for (const QJsonObject& line : lines)
        sites << line.value("site").toString();
    EXPECT_EQ(sites, fleet::testing::SitesByUrgency());
    ASSERT_EQ(lines.size(), 7u);

    const QJsonObject& store = lines[0];
    EXPECT_EQ(store.value("state").toString(), QStringLiteral("problem"));
    EXPECT_EQ(store.value("stateText").toString(), QStringLiteral("проблем"));
    EXPECT_EQ(store.value("model").toString(), QStringLiteral("A101"));
    EXPECT_EQ(store.value("qcMark").toInt(), 1);
    EXPECT_EQ(store.value("productionDate").toString(), QStringLiteral("2019-04-01"));
    EXPECT_EQ(store.value("eventsLast7Days").toInt(), fleet::testing::StoreRecentEvents);
    EXPECT_EQ(store.value("problems").toArray().first().toString(),
              QStringLiteral("Вдигнати проблеми (1): Разбита врата"));
    const QRegularExpression iso(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$)"));
    for (const char* field : {"lastDownload", "lastVisit"})
        EXPECT_TRUE(iso.match(store.value(field).toString()).hasMatch()) << field;

    const QJsonObject& office = lines[1];
    EXPECT_EQ(office.value("batteryState").toString(), QStringLiteral("overdue"));
    EXPECT_EQ(office.value("batteryDaysLeft").toInt(), -5);
    EXPECT_EQ(office.value("batteryDue").toString(),
              QDate::currentDate().addDays(-5).toString(Qt::ISODate));
    EXPECT_TRUE(office.value("maintenanceDue").isNull());
    EXPECT_EQ(office.value("daysSinceDownload").toInt(), 1);

    const QJsonObject& pharmacy = lines[4];
    EXPECT_EQ(pharmacy.value("state").toString(), QStringLiteral("noVisit"));
    EXPECT_TRUE(pharmacy.value("lastDownload").isNull());
    EXPECT_TRUE(pharmacy.value("daysSinceDownload").isNull());

    const ZrtRun csv = Zrt({"fleet", "--archive", url, "--csv"});
    ASSERT_EQ(csv.status, ExitOk) << csv.err.toStdString();
    const QStringList rows = csv.out.trimmed().split(u'\n');
    ASSERT_EQ(rows.size(), 8);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Състояние,Обект,Модел,Версия")));
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("просрочено,Офис,A102,0100,2019-04-02,2,")))
        << rows[2].toStdString();
}

TEST_F(ZrtFleetTest, TheTableSaysEachStateInWords) {
    const ZrtRun table = Zrt({"fleet", "--archive", url});
    ASSERT_EQ(table.status, ExitOk) << table.err.toStdString();
    const QStringList lines = table.out.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Състояние")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("проблем ")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Разбита врата")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("просрочено: ") +
                                  QDate::currentDate().addDays(-5).toString(Qt::ISODate) +
                                  QStringLiteral(", с 5 дни")));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("без преглед")));
    // The columns line up: every row's site begins where the header's does.
    const qsizetype site = lines[0].indexOf(QStringLiteral("Обект"));
    for (int n = 1; n < lines.size(); ++n)
        EXPECT_EQ(lines[n].indexOf(fleet::testing::SitesByUrgency()[n - 1]), site);
}

// A site PC's nightly run that finds nothing new has still reached the controller: the fleet
// shows it downloaded today, not forgotten.
TEST(ZrtFleetDownloads, ARunWithNothingNewIsADownloadToo) {
    QTemporaryDir folder;
    const QString url = QStringLiteral("sqlite:") + folder.filePath("quiet.sqlite");
    Simulator sim({"--events", "10", "--new-events", "0"});
    const ZrtRun read =
        Zrt({"events", "--new", "--port", sim.Port(), "--archive", url, "--site", "Склад"});
    ASSERT_EQ(read.status, ExitOk) << read.err.toStdString();
    const ZrtRun fleet = Zrt({"fleet", "--archive", url, "--json"});
    ASSERT_EQ(fleet.status, ExitOk) << fleet.err.toStdString();
    const std::vector<QJsonObject> lines = JsonLines(fleet);
    ASSERT_EQ(lines.size(), 1u) << fleet.out.toStdString();
    EXPECT_EQ(lines[0].value("site").toString(), QStringLiteral("Склад"));
    EXPECT_EQ(lines[0].value("daysSinceDownload").toInt(-1), 0) << fleet.out.toStdString();
}

TEST_F(ZrtFleetTest, RefusesWhatItCannotDo) {
    const struct {
        QStringList arguments;
        int status;
        const char* says;
    } cases[] = {
        {{"fleet", "--archive", url, "--json", "--csv"},
         ExitBadCommandLine,
         "--json и --csv не могат"},
        {{"fleet", "--archive", "mysql://server/db"}, ExitBadCommandLine, "--archive"},
        {{"fleet", "extra", "--archive", url}, ExitBadCommandLine, "Употреба"},
        {{"fleet", "--archive", "sqlite:" + folder.filePath("none/a.sqlite")},
         ExitFileError,
         "Архив"},
    };
    for (const auto& c : cases) {
        const ZrtRun run = Zrt(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    const ZrtRun help = Zrt({"fleet", "--help"});
    EXPECT_EQ(help.status, ExitOk);
    EXPECT_TRUE(help.out.contains(QStringLiteral("най-спешните първи"))) << help.out.toStdString();
}

} // namespace
} // namespace zrt::cli
