// The fleet query and its order on an SQLite file and on a PostgreSQL server the test starts,
// over the small fleet of the fixture; the downloads a store notes; a visit's due dates.
#include "archive/FleetQuery.h"
#include "FleetFixture.h"
#include "TemporaryPostgres.h"
#include "archive/EventArchive.h"
#include "archive/FindingsStore.h"
#include "archive/FleetText.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::archive {
namespace {

using testing::TemporaryPostgres;

enum class Backend { Sqlite, Postgres };

std::unique_ptr<TemporaryPostgres> server;
QString serverProblem;

class StopServer : public ::testing::Environment {
    void TearDown() override { server.reset(); }
};
const auto* const stopServer = ::testing::AddGlobalTestEnvironment(new StopServer);

const QDate Today(2027, 3, 10);
const QDateTime Now(Today, QTime(15, 0));

class FleetQueryTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        if (GetParam() == Backend::Postgres) {
            if (TemporaryPostgres::ServerBinFolder().isEmpty())
                GTEST_SKIP() << "PostgreSQL's server programs are not installed";
            if (!server && serverProblem.isEmpty())
                server = TemporaryPostgres::Start(&serverProblem);
            ASSERT_TRUE(server) << serverProblem.toStdString();
        }
    }

    QString NewUrl() {
        ++archives_;
        if (GetParam() == Backend::Sqlite)
            return QStringLiteral("sqlite:") +
                   folder_.filePath(QStringLiteral("f%1.sqlite").arg(archives_));
        QString error;
        const QString url =
            server->CreateDatabase(QStringLiteral("fleet_%1").arg(++databases_), &error);
        EXPECT_FALSE(url.isEmpty()) << error.toStdString();
        return url;
    }

    std::vector<FleetRow> Fleet(const QString& url, const QDateTime& now) {
        EventArchive archive;
        QString error;
        EXPECT_TRUE(archive.Open(url, &error)) << error.toStdString();
        const auto rows = FleetQuery(archive).Rows(now, &error);
        EXPECT_TRUE(rows) << error.toStdString();
        return rows.value_or(std::vector<FleetRow>{});
    }

    static inline int databases_ = 0;
    QTemporaryDir folder_;
    int archives_ = 0;
};

QStringList Sites(const std::vector<FleetRow>& rows) {
    QStringList sites;
    for (const FleetRow& row : rows)
        sites << row.site;
    return sites;
}

TEST_P(FleetQueryTest, ListsEveryControllerMostUrgentFirst) {
    const QString url = NewUrl();
    QString error;
    ASSERT_TRUE(fleet::testing::FillFleet(url, Today, &error)) << error.toStdString();
    const std::vector<FleetRow> rows = Fleet(url, Now);
    ASSERT_EQ(Sites(rows), fleet::testing::SitesByUrgency());

    const FleetRow& store = rows[0];
    EXPECT_EQ(store.state, FleetState::Problem);
    EXPECT_EQ(store.controller.model, QStringLiteral("A101"));
    EXPECT_EQ(store.controller.productionDate, QStringLiteral("2019-04-01"));
    EXPECT_EQ(store.technician, QStringLiteral("Петър")) << "the last visit, not the first";
    EXPECT_EQ(store.lastVisit, QDateTime(Today.addDays(-7), QTime(9, 0), Qt::UTC));
    EXPECT_EQ(store.problems, QStringList{QStringLiteral("Вдигнати проблеми (1): Разбита врата")});
    EXPECT_EQ(store.recentEvents, fleet::testing::StoreRecentEvents);
    EXPECT_EQ(store.daysSinceDownload, 0);
    EXPECT_FALSE(store.maintenance.known);

    // In order at the visit, overdue by now.
    const FleetRow& office = rows[1];
    EXPECT_EQ(office.state, FleetState::Overdue);
    EXPECT_EQ(office.battery.due, Today.addDays(-5));
    EXPECT_EQ(office.battery.daysLeft, -5);
    EXPECT_EQ(office.battery.state, FleetState::Overdue);
    EXPECT_EQ(ServiceText(office.battery), QStringLiteral("просрочено: 2027-03-05, с 5 дни"));
    EXPECT_EQ(office.daysSinceDownload, 1);

    EXPECT_EQ(rows[2].maintenance.daysLeft, 10);
    EXPECT_EQ(rows[2].state, FleetState::Soon);

    const FleetRow& pharmacy = rows[4];
    EXPECT_EQ(pharmacy.state, FleetState::NoVisit);
    EXPECT_FALSE(pharmacy.lastVisit.isValid());
    EXPECT_FALSE(pharmacy.lastDownload.isValid());
    EXPECT_FALSE(pharmacy.daysSinceDownload);
    EXPECT_EQ(rows[5].daysSinceDownload, 10);
    EXPECT_EQ(rows[6].daysSinceDownload, 3);
    EXPECT_EQ(rows[6].state, FleetState::Ok);

    // A month on, the office's maintenance-free neighbours are unchanged, the garage's
    // maintenance is overdue and outranks the office's battery by the days left.
    const std::vector<FleetRow> later = Fleet(url, Now.addDays(30));
    EXPECT_EQ(Sites(later).mid(0, 4),
              (QStringList{QStringLiteral("Склад"), QStringLiteral("Офис"), QStringLiteral("Гараж"),
                           QStringLiteral("Вход")}));
    EXPECT_EQ(later[1].battery.daysLeft, -35);
    EXPECT_EQ(later[2].maintenance.daysLeft, -20);
    EXPECT_EQ(later[3].state, FleetState::Overdue);
    EXPECT_EQ(later[0].recentEvents, 0);
}

TEST_P(FleetQueryTest, EveryStoreNotesADownloadAndAVisitKeepsItsDueDates) {
    const QString url = NewUrl();
    EventArchive archive;
    QString error;
    ASSERT_TRUE(archive.Open(url, &error)) << error.toStdString();
    const ControllerIdentity controller{QStringLiteral("B200"), QStringLiteral("0300"),
                                        QStringLiteral("2010-05-06"), 7};
    EXPECT_TRUE(Fleet(url, Now).empty());

    ArchivedEvent event;
    event.occurredAt = QStringLiteral("2027-03-09 08:00:00");
    event.group = QStringLiteral("Врата");
    event.event = QStringLiteral("Врата отворена");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(archive.Store(QStringLiteral("Север"), controller, {event}, &error));
    ASSERT_TRUE(archive.Store(QStringLiteral("Север"), controller, {event}, &error))
        << "a second read of the same record is a download too";
    const VisitRecord visit{
        QStringLiteral("Север"),
        controller,
        QStringLiteral("2027-03-01T10:00:00+02:00"),
        QStringLiteral("Иван"),
        QStringLiteral("overdue"),
        {{QStringLiteral("battery"), QStringLiteral("overdue"),
          QStringLiteral("Акумулатор: просрочено"), QStringLiteral("2027-02-01")},
         {QStringLiteral("clock"), QStringLiteral("problem"),
          QStringLiteral("Часовник: изостава с 5 мин. 0 сек.")}}};
    FindingsStore findings(archive);
    ASSERT_TRUE(findings.Store(visit, &error)) << error.toStdString();
    const auto visits = findings.Visits(QString(), &error);
    ASSERT_TRUE(visits && visits->size() == 1u) << error.toStdString();
    EXPECT_EQ(visits->front(), visit) << "the due date comes back; none stays none";

    const std::vector<FleetRow> rows = Fleet(url, QDateTime::currentDateTime());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GE(rows[0].lastDownload, before.toUTC().addSecs(-1));
    EXPECT_EQ(rows[0].daysSinceDownload, 0);
    EXPECT_EQ(rows[0].battery.due, QDate(2027, 2, 1));
    EXPECT_EQ(rows[0].problems, QStringList{QStringLiteral("Часовник: изостава с 5 мин. 0 сек.")});
    EXPECT_EQ(rows[0].lastVisit, QDateTime(QDate(2027, 3, 1), QTime(8, 0), Qt::UTC));
}

INSTANTIATE_TEST_SUITE_P(Backends, FleetQueryTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

TEST(FleetText, CsvAndTimesAreMachineForms) {
    FleetRow row;
    row.site = QStringLiteral("Склад, \"север\"");
    row.controller = {QStringLiteral("A101"), QStringLiteral("0100"), QStringLiteral("2019-04-01"),
                      1};
    row.lastDownload = QDateTime(QDate(2027, 1, 5), QTime(7, 3, 9), Qt::UTC);
    row.daysSinceDownload = 2;
    row.battery = {true, QDate(2027, 2, 3), 29, FleetState::Soon};
    row.state = FleetState::Soon;
    const QString csv = QString::fromUtf8(FleetCsv({row}));
    const QStringList lines = csv.split(u'\n');
    ASSERT_EQ(lines.size(), 3) << csv.toStdString();
    EXPECT_EQ(lines[0].split(u',').size(), FleetCsvHeader().size());
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("скоро,\"Склад, \"\"север\"\"\",A101,0100,"
                                                   "2019-04-01,1,")))
        << lines[1].toStdString();
    const QString iso = IsoTimeText(row.lastDownload);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^2027-01-0\dT\d\d:03:09[+-]\d\d:\d\d$)"))
                    .match(iso)
                    .hasMatch())
        << iso.toStdString();
    EXPECT_EQ(QDateTime::fromString(iso, Qt::ISODate), row.lastDownload);
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",2027-02-03,29,скоро,,,,0")));
}

} // namespace
} // namespace zrt::archive
