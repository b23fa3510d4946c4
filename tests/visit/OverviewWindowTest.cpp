// The whole program against zrt-sim as a technician uses the overview: "Преглед" reads the
// controller through the windows' chains and lists the findings with their states as words,
// each one readable by a screen reader; after the clock is set, "Отчет" asks for the visit's
// details, reads the last events and writes a PDF whose "done" section names the clock setting.
#include "SimProcess.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "config/ui/ClockWindow.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "events/ui/EventMemoryWindow.h"
#include "keys/ui/FileChooser.h"
#include "settings/ApplicationSettings.h"
#include "visit/ui/VisitWindow.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zrt::visit {
namespace {

bool Serve(const std::function<bool()>& done, int timeoutMs = 30000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class SavePathChooser final : public keys::FileChooser {
public:
    QString path;
    QString Choose(const keys::FileRequest& request, QWidget*) override {
        return request.save ? path : QString();
    }
};

TEST(OverviewWindow, FindingsInWordsAndAReportOfWhatWasDone) {
    QTemporaryDir folder;
    testsim::SimProcess sim({"--no-pacing", "--problems", "0005", "--clock-offset", "-192",
                             "--keys", "12", "--events", "30"});
    ASSERT_TRUE(sim.IsReady()) << sim.ErrorText().toStdString();
    app::StartOptions options;
    options.port = sim.LinkPath();
    options.dataDir = folder.filePath("data");
    options.settingsFile = folder.filePath("settings.ini");
    app::ProgramStart program(options);
    dialogs::ScriptedDialogs scripted;
    dialogs::ScopedDialogs quiet(scripted);
    SavePathChooser chooser;
    chooser.path = folder.filePath("отчет.pdf");
    keys::installFileChooser(&chooser);
    app::TForm1& main = program.MainWindow();
    main.show();
    main.Controls().SpeedButton1->click();
    // The model's record (clock, event memory) is applied with the first answer to 20.
    ASSERT_TRUE(Serve([&] { return main.LinkEstablished() && program.Settings().Active().Timer; }));

    auto* overview = main.findChild<VisitWindow*>();
    ASSERT_NE(overview, nullptr);
    main.Controls().toolbarButton(app::ToolbarAction::Overview)->click();
    ASSERT_TRUE(Serve([&] {
        return overview->Panel1->text() == QStringLiteral("Преглед: Прочетен");
    })) << overview->Panel1->text().toStdString();

    QStringList lines;
    for (int row = 0; row < overview->ListBox1->count(); ++row)
        lines << overview->ListBox1->item(row)->text();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("ПРОБЛЕМ: Вдигнати проблеми (2): Грешен Ключ; Проблем при Отключване")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("ПРОБЛЕМ: Часовник: изостава с 3 мин.")).size() == 1)
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("НАРЕД: Ключове: 12 записани (12 активни), "
                                              "свободни 987 от 999")));
    // What a screen reader reads of each finding is the whole line, state word first.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(overview->ListBox1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Констатации"));
    QStringList read;
    for (int child = 0; child < list->childCount(); ++child)
        read << list->child(child)->text(QAccessible::Name);
    EXPECT_EQ(read, lines);

    // The clock set through its own window is what this visit did.
    overview->close();
    auto* clock = main.findChild<config::TForm29*>();
    ASSERT_NE(clock, nullptr);
    bool written = false;
    QObject::connect(&clock->Chain(), &config::ClockChain::ClockWritten, [&] { written = true; });
    const QDateTime now = QDateTime::currentDateTime();
    clock->Chain().Write(
        {now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())});
    ASSERT_TRUE(Serve([&] { return written; }));
    ASSERT_EQ(overview->Log().Done().size(), 1u);

    main.Controls().toolbarButton(app::ToolbarAction::Overview)->click();
    ASSERT_TRUE(
        Serve([&] { return overview->Panel1->text() == QStringLiteral("Преглед: Прочетен"); }));
    overview->SpeedButton2->click();
    VisitReportDialog& dialog = overview->ReportDialog();
    ASSERT_TRUE(Serve([&] { return dialog.isVisible(); }));
    EXPECT_EQ(dialog.LastEvents->value(), 20);
    // QTest types Latin keys only: the Cyrillic entries are typed in as a input method does.
    dialog.Technician->insert(QStringLiteral("Иван Петров"));
    dialog.Site->selectAll();
    dialog.Site->insert(QStringLiteral("Северен вход"));
    dialog.Notes->insertPlainText(QStringLiteral("Сменена батерия. "));
    QTest::keyClicks(dialog.Notes, QStringLiteral("OK"));
    dialog.CompanyName->insert(QStringLiteral("Тесан Сервиз ООД"));
    dialog.LastEvents->setValue(5);
    dialog.findChild<QPushButton*>(QStringLiteral("SavePdf"))->click();
    ASSERT_TRUE(Serve([&] {
        return overview->Panel1->text().startsWith(QStringLiteral("Отчетът е записан"));
    })) << overview->Panel1->text().toStdString();
    ASSERT_TRUE(QFile::exists(chooser.path));
    // The company is kept for the next report.
    EXPECT_EQ(LoadCompanyDetails(CompanyFilePath(options.settingsFile)).name,
              QStringLiteral("Тесан Сервиз ООД"));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!pdftotext.isEmpty()) {
        QProcess text;
        text.start(pdftotext, {chooser.path, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(20000));
        const QString page = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        for (const char* expected :
             {"Тесан Сервиз ООД", "Иван Петров", "Северен вход", "Часовникът е сверен на",
              "Сменена батерия. OK", "Грешен Ключ"}) {
            EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
        }
    }

    // New events the controller handed out once are not swept out of the event memory table.
    overview->close();
    auto* memory = main.findChild<events::TForm25*>();
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(memory->Chain().ReadNewEvents(), events::StartResult::Started);
    ASSERT_TRUE(Serve([&] { return !memory->Chain().Reading(); }));
    const int newEvents = memory->Table().rowCount();
    ASSERT_GT(newEvents, 0);
    main.Controls().toolbarButton(app::ToolbarAction::Overview)->click();
    ASSERT_TRUE(Serve([&] {
        return overview->Panel1->text().startsWith(QStringLiteral("Преглед: Прочетен частично"));
    })) << overview->Panel1->text().toStdString();
    EXPECT_EQ(memory->Table().rowCount(), newEvents);
    EXPECT_EQ(overview->ListBox1
                  ->findItems(QStringLiteral("ПРОБЛЕМ: Не се прочете: памет за събития (в „Памет“"),
                              Qt::MatchStartsWith)
                  .size(),
              1);
    keys::installFileChooser(nullptr);
}

} // namespace
} // namespace zrt::visit
