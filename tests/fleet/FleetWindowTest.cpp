// The window "Обекти" driven as a person does: opened from the archive window, the fleet most
// urgent first with each state a word on its colour, filters typed and picked, a column sorted
// by a click on its header, a site's events per day, and the shown rows saved as CSV.
#include "events/ui/FleetWindow.h"
#include "FleetFixture.h"
#include "archive/FleetText.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "events/core/ArchiveConnection.h"
#include "events/ui/ArchiveWindow.h"
#include "events/ui/DayChart.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zrt::events {
namespace {

QStringList Column(const QTableView* grid, int column) {
    QStringList cells;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        cells << grid->model()->index(row, column).data().toString();
    return cells;
}

void ClickRowOf(QTableView* grid, const QString& site) {
    const int row = static_cast<int>(Column(grid, FleetColumnSite).indexOf(site));
    ASSERT_GE(row, 0) << site.toStdString();
    const QRect cell = grid->visualRect(grid->model()->index(row, FleetColumnSite));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

class FleetWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QString error;
        ASSERT_TRUE(fleet::testing::FillFleet(url, today, &error)) << error.toStdString();
        ASSERT_TRUE(connection.OpenUrl(url, &error)) << error.toStdString();
    }

    // Opens "Обекти" with the archive window's button.
    FleetWindow* OpenFromArchiveWindow(ArchiveWindow& archiveWindow) {
        archiveWindow.Execute();
        QTest::mouseClick(archiveWindow.FleetButton, Qt::LeftButton);
        auto* window = archiveWindow.findChild<FleetWindow*>();
        EXPECT_TRUE(window != nullptr && window->isVisible());
        return window;
    }

    dialogs::ScriptedDialogs dialogs;
    dialogs::ScopedDialogs scoped{dialogs};
    QTemporaryDir folder;
    const QString url = QStringLiteral("sqlite:") + folder.filePath("fleet.sqlite");
    const QDate today = QDate::currentDate();
    ArchiveConnection connection;
};

TEST_F(FleetWindowTest, ShowsTheFleetMostUrgentFirstInWordsAndColours) {
    ArchiveWindow archiveWindow(connection);
    FleetWindow* window = OpenFromArchiveWindow(archiveWindow);
    ASSERT_TRUE(window);
    EXPECT_LE(window->frameGeometry().width(), 1366);
    EXPECT_LE(window->frameGeometry().height(), 768);
    QTableView* grid = window->FleetGrid;
    EXPECT_EQ(Column(grid, FleetColumnSite), fleet::testing::SitesByUrgency());
    EXPECT_EQ(
        Column(grid, FleetColumnState),
        (QStringList{"проблем", "просрочено", "скоро", "скоро", "без преглед", "наред", "наред"}));
    const QModelIndex office = grid->model()->index(1, FleetColumnBattery);
    EXPECT_EQ(office.data().toString(), QStringLiteral("просрочено: ") +
                                            today.addDays(-5).toString(Qt::ISODate) +
                                            QStringLiteral(", с 5 дни"));
    EXPECT_EQ(office.data(Qt::BackgroundRole).value<QColor>(),
              FleetStateColour(archive::FleetState::Overdue));
    EXPECT_EQ(grid->model()->index(0, FleetColumnState).data(Qt::BackgroundRole).value<QColor>(),
              FleetStateColour(archive::FleetState::Problem));
    EXPECT_EQ(grid->model()->index(0, FleetColumnProblems).data().toString(),
              QStringLiteral("Вдигнати проблеми (1): Разбита врата"));
    EXPECT_TRUE(window->SummaryLabel->text().contains(QStringLiteral("Контролери: 7")));
    EXPECT_TRUE(window->SummaryLabel->text().contains(QStringLiteral("скоро 2")));
    // Every column shows its whole caption.
    for (int column = 0; column < FleetColumns; ++column)
        EXPECT_GE(grid->horizontalHeader()->sectionSize(column),
                  grid->horizontalHeader()->fontMetrics().horizontalAdvance(
                      FleetTableModel::ColumnCaption(column)) +
                      8)
            << column;

    // The first row is chosen at opening: the store's last 30 days.
    EXPECT_EQ(window->Chart->Days().size(), std::size_t{FleetWindow::ChartDays});
    int shown = 0;
    for (const archive::DayCount& day : window->Chart->Days())
        shown += day.events;
    EXPECT_EQ(shown, 4) << "a month ago and tomorrow are outside the chart";
    EXPECT_TRUE(window->ChartLabel->text().contains(QStringLiteral("„Склад“")));
    ClickRowOf(grid, QStringLiteral("Гараж"));
    EXPECT_TRUE(window->ChartLabel->text().contains(QStringLiteral("„Гараж“")));
    EXPECT_EQ(window->Chart->Days().back().day, today);
}

TEST_F(FleetWindowTest, FiltersSortsAndSavesWhatItShows) {
    ArchiveWindow archiveWindow(connection);
    FleetWindow* window = OpenFromArchiveWindow(archiveWindow);
    ASSERT_TRUE(window);
    QTableView* grid = window->FleetGrid;

    window->SiteFilterEdit->setFocus();
    for (const QChar c : QStringLiteral("ск"))
        QTest::sendKeyEvent(QTest::Click, window->SiteFilterEdit, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    EXPECT_EQ(Column(grid, FleetColumnSite), QStringList{"Склад"}) << "letter case aside";
    window->SiteFilterEdit->clear();
    EXPECT_EQ(grid->model()->rowCount(), 7);

    window->StateFilterBox->setFocus();
    QTest::keyClick(window->StateFilterBox, Qt::Key_Down);
    EXPECT_EQ(Column(grid, FleetColumnSite).size(), 5) << "the rows that need attention";
    for (int n = 0; n < 3; ++n)
        QTest::keyClick(window->StateFilterBox, Qt::Key_Down);
    EXPECT_EQ(window->StateFilterBox->currentText(), QStringLiteral("скоро"));
    EXPECT_EQ(Column(grid, FleetColumnSite), (QStringList{"Гараж", "Вход"}));
    QTest::keyClick(window->StateFilterBox, Qt::Key_Home);

    // The header's click sorts by the days since the last download, as numbers.
    QHeaderView* header = grid->horizontalHeader();
    const int x = header->sectionViewportPosition(FleetColumnSinceDownload) + 10;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    const QStringList since = Column(grid, FleetColumnSinceDownload);
    EXPECT_EQ(since.front(), QStringLiteral("днес"));
    EXPECT_EQ(since.mid(4, 2), (QStringList{"преди 3 дни", "преди 10 дни"}));
    EXPECT_EQ(since.back(), QStringLiteral("няма")) << "never downloaded";

    // Saved as shown: sorted so, filtered to the rows that need attention.
    QTest::keyClick(window->StateFilterBox, Qt::Key_Down);
    const QString path = folder.filePath("обекти.csv");
    QString preset;
    window->SetFileChooser([&](QWidget*, const QString& suggested) {
        preset = suggested;
        return path;
    });
    QTest::mouseClick(window->ExportButton, Qt::LeftButton);
    EXPECT_TRUE(preset.endsWith(QStringLiteral(".csv")));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Записани са 5 реда в ") + path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], archive::FleetCsvHeader().join(u','));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("проблем,Склад,"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("без преглед,Аптека,")))
        << lines[5].toStdString();

    // A file that cannot be written is told, and nothing is said to be saved.
    dialogs.clear();
    window->SetFileChooser([&](QWidget*, const QString&) { return folder.filePath("no/a.csv"); });
    QTest::mouseClick(window->ExportButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests.front().kind, dialogs::MessageKind::Problem);
    EXPECT_TRUE(dialogs.texts().front().contains(QStringLiteral("no/a.csv")));
}

} // namespace
} // namespace zrt::events
