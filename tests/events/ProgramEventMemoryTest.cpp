// The event memory in the program as a technician meets it, against the zrt-sim executable filled
// with events: connect, open "Памет" from the toolbar once the model (with a clock and an event
// memory) is identified, read the new events, the last 20 and the whole memory with "Стоп"
// half-way, see the names of the users list, save the table and load it back. The program's own
// windows are wired here as its start wires them; run it under xvfb-run to watch.
#include "EventsFixture.h"
#include "SimProcess.h"
#include "app/MainWindow.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "events/ui/EventMemoryWindow.h"
#include "keys/ui/UsersWindow.h"
#include "settings/ApplicationSettings.h"
#include "settings/DataFolder.h"
#include "settings/ModelsDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace zrt::events::test {
namespace {

TEST(ProgramEventMemory, ATechniciansRoundAgainstTheSimulator) {
    dialogs::ScriptedDialogs dialogs;
    dialogs::ScopedDialogs scoped{dialogs};
    QTemporaryDir folder;
    settings::SetProgramFolder(folder.path());
    testsim::SimProcess simulator(
        {"--no-pacing", "--events", "10001", "--new-events", "7", "--seed", "5"});
    ASSERT_TRUE(simulator.IsReady()) << simulator.ErrorText().toStdString();

    link::CommHistory history;
    link::CommLink link{history};
    settings::ModelsDatabase database;
    database.ReadSettingsFromIniFile(QStringLiteral(ZRT_TEST_DATA_DIR "/ZRT.ini"));
    std::unique_ptr<settings::TApplicationSettings> settings;
    auto main = std::make_unique<app::TForm1>(link, simulator.LinkPath());
    auto* users = new keys::TForm24(main.get());
    keys::UserRows named;
    for (int key = 2; key <= 60; key += 2)
        named.push_back({QString::number(key), QStringLiteral("Служител %1").arg(key)});
    users->Users().SetUsers(named);
    auto* memory = new TForm25(
        link, [&main] { return main->LinkEstablished(); }, main.get());
    memory->Chain().SetNameLookup([users](int key) { return users->Users().FindUserName(key); });
    memory->Chain().SetClockSwitch([&settings] { return settings && settings->Active().Timer; });
    main->SetWindowOpener(app::ToolbarAction::Memory, [memory, &main](QWidget*) {
        memory->Execute(main.get(), main->Toolbar());
    });
    settings = std::make_unique<settings::TApplicationSettings>(
        folder.filePath(QStringLiteral("settings.ini")), database);
    main->AttachSettings(*settings);
    settings->LoadSettings();
    main->show();

    // Before the model is known the profile has no event memory: the button refuses.
    QToolButton* memoryButton = main->Controls().toolbarButton(app::ToolbarAction::Memory);
    memoryButton->click();
    EXPECT_TRUE(dialogs.texts().contains(
        QStringLiteral("За Tози Модел/Профил менюто \"Памет\" не е активно!")));

    main->Controls().SpeedButton1->click();
    ASSERT_TRUE(WaitUntil([&] { return main->LinkEstablished() && settings->Active().Memory; }));
    const QString path = folder.filePath(QStringLiteral("Log.csv"));
    memory->SetFileChoosers([&](QWidget*, const QString&) { return path; },
                            [&](QWidget*, const QString&) { return path; });
    dialogs.clear();

    std::vector<EventRow> saved;
    QTimer::singleShot(0, memory, [&] {
        ASSERT_TRUE(WaitUntil([&] { return memory->isVisible(); }));
        memory->SpeedButton5->click();
        ASSERT_TRUE(WaitUntil([&] { return !memory->Chain().Waiting(); }));
        EXPECT_EQ(memory->Table().Count(), 7);

        memory->Edit1->setText(QStringLiteral("20"));
        memory->SpeedButton6->click();
        ASSERT_TRUE(WaitUntil([&] { return !memory->Chain().Waiting(); }));
        EXPECT_EQ(memory->Table().Count(), 20);
        int names = 0;
        for (const EventRow& row : memory->Table().Rows()) {
            const int key = row[ColumnKey].toInt();
            const bool listed = key > 0 && key % 2 == 0;
            EXPECT_EQ(row[ColumnName], listed ? QStringLiteral("Служител %1").arg(key) : QString());
            names += listed ? 1 : 0;
            // The model has a clock: a date and time, not the record's number.
            bool number = false;
            row[ColumnTime].toInt(&number);
            EXPECT_FALSE(number) << row[ColumnTime].toStdString();
        }
        EXPECT_GT(names, 0);

        memory->SpeedButton1->click();
        ASSERT_TRUE(WaitUntil([&] { return memory->Table().Count() >= 2000; }, 120000));
        memory->SpeedButton7->click();
        ASSERT_TRUE(WaitUntil([&] { return !memory->Chain().Waiting(); }));
        const int kept = memory->Table().Count();
        EXPECT_GE(kept, 2000);
        EXPECT_LT(kept, 10001);

        saved = memory->Table().Rows();
        memory->SpeedButton2->click();
        memory->SpeedButton8->click();
        memory->SpeedButton3->click();
        EXPECT_EQ(memory->Table().Rows(), saved);
        memory->SpeedButton4->click();
    });
    memoryButton->click();
    EXPECT_FALSE(memory->isVisible());
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(dialogs.texts(), QStringList{"Паметта е записан успешно."});

    main->Controls().SpeedButton1->click();
    ASSERT_TRUE(WaitUntil([&] { return !link.IsConnected(); }));
    main.reset();
}

} // namespace
} // namespace zrt::events::test
