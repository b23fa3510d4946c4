// A visit's findings in a real SQLite archive: stored under their controller and site, read back
// in order, a second store of the same visit changing nothing, and the archive's own events
// untouched beside them.
#include "archive/FindingsStore.h"
#include "archive/EventArchive.h"
#include "visit/core/FindingsFiling.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::visit {
namespace {

VisitReading Visit(const QString& site, const QDateTime& when) {
    VisitReading reading;
    reading.site = site;
    reading.technician = QStringLiteral("Иван Петров");
    reading.controller = {QStringLiteral("A100"), QStringLiteral("0100"),
                          QStringLiteral("2007-03-28"), 1};
    reading.started = when;
    reading.keys = KeysReading{999, 990, 999};
    reading.problems = config::ProblemsOfWord(0x0001);
    return reading;
}

TEST(FindingsStore, VisitsAreFiledByControllerSiteAndTime) {
    QTemporaryDir folder;
    archive::EventArchive archive;
    QString error;
    ASSERT_TRUE(archive.Open(QStringLiteral("sqlite:") + folder.filePath("a.sqlite"), &error))
        << error.toStdString();

    const QDateTime first(QDate(2025, 7, 5), QTime(9, 30, 0));
    const VisitReading north = Visit(QStringLiteral("Северен вход"), first);
    const std::vector<Finding> findings = VisitFindings(north, first.date());
    EXPECT_EQ(FileFindings(archive, north, findings), std::nullopt);
    // The same visit again (a retry) is not filed twice.
    EXPECT_EQ(FileFindings(archive, north, findings), std::nullopt);
    const VisitReading south = Visit(QStringLiteral("Южен вход"), first.addDays(1));
    EXPECT_EQ(FileFindings(archive, south, VisitFindings(south, first.date())), std::nullopt);

    archive::FindingsStore store(archive);
    const auto all = store.Visits({}, &error);
    ASSERT_TRUE(all) << error.toStdString();
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ(all->at(0), VisitRecordOf(north, findings));
    EXPECT_EQ(all->at(0).state, QStringLiteral("problem"));
    EXPECT_EQ(all->at(0).findings.size(), findings.size());
    const auto southOnly = store.Visits(QStringLiteral("Южен вход"), &error);
    ASSERT_TRUE(southOnly);
    ASSERT_EQ(southOnly->size(), 1u);
    EXPECT_EQ(southOnly->at(0).site, QStringLiteral("Южен вход"));

    // The visits' controllers are the archive's controllers: its sites list names both.
    const auto sites = archive.Sites(&error);
    ASSERT_TRUE(sites) << error.toStdString();
    EXPECT_EQ(sites->size(), 2u);
}

// zrt report without --technician, as a site PC's unattended run files its findings.
TEST(FindingsStore, AVisitWithoutATechnicianIsFiled) {
    QTemporaryDir folder;
    archive::EventArchive archive;
    QString error;
    ASSERT_TRUE(archive.Open(QStringLiteral("sqlite:") + folder.filePath("a.sqlite"), &error))
        << error.toStdString();
    const QDateTime when(QDate(2025, 7, 5), QTime(9, 30, 0));
    VisitReading unattended = Visit(QStringLiteral("Склад"), when);
    unattended.technician = QString();
    EXPECT_EQ(FileFindings(archive, unattended, VisitFindings(unattended, when.date())),
              std::nullopt);
    const auto visits = archive::FindingsStore(archive).Visits({}, &error);
    ASSERT_TRUE(visits) << error.toStdString();
    ASSERT_EQ(visits->size(), 1u);
    EXPECT_EQ(visits->at(0).technician, QString());
}

TEST(FindingsStore, NothingIsFiledWithoutAnOpenArchive) {
    archive::EventArchive closed;
    const VisitReading reading = Visit(QStringLiteral("Обект"), QDateTime::currentDateTime());
    EXPECT_EQ(FileFindings(closed, reading, VisitFindings(reading, QDate::currentDate())),
              std::nullopt);
}

} // namespace
} // namespace zrt::visit
