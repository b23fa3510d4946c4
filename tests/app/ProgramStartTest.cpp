// The program's start as a technician meets it: the port of the last connection comes back at
// the next start (kept apart from the settings, which only the service menu saves), and what the
// first start has to say waits until the main window is on the screen.
#include "app/ProgramStart.h"
#include "MainWindowFixture.h"
#include "SimProcess.h"
#include "dialogs/core/ScriptedDialogs.h"

#include <QFile>
#include <QWindow>

namespace zrt::app::test {
namespace {

class ProgramStartTest : public ::testing::Test {
protected:
    StartOptions Options(const QString& port = {}) const {
        return {port, folder.filePath("data"), folder.filePath("config/settings.ini")};
    }

    QTemporaryDir folder;
    dialogs::ScriptedDialogs scripted;
};

TEST_F(ProgramStartTest, TheLastPortComesBackAndConnectingSavesNoSettings) {
    testsim::SimProcess sim({"--no-pacing"});
    ASSERT_TRUE(sim.IsReady()) << sim.ErrorText().toStdString();
    {
        ProgramStart program(Options(sim.LinkPath()));
        dialogs::ScopedDialogs quiet(scripted);
        TForm1& main = program.MainWindow();
        ASSERT_EQ(main.SelectedPort(), sim.LinkPath());
        main.Controls().SpeedButton1->click();
        ASSERT_TRUE(WaitUntil([&] { return main.LinkEstablished(); }));
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("config/settings.ini")))
        << "connecting saved the settings and profiles";

    ProgramStart again(Options());
    dialogs::ScopedDialogs quiet(scripted);
    EXPECT_EQ(again.MainWindow().SelectedPort(), sim.LinkPath());

    // A port named on the command line still wins.
    ProgramStart named(Options(QStringLiteral("/dev/ttyUSB7")));
    EXPECT_EQ(named.MainWindow().SelectedPort(), QStringLiteral("/dev/ttyUSB7"));
}

TEST_F(ProgramStartTest, TheFirstStartsMessagesComeAfterTheMainWindowIsShown) {
    ProgramStart program(Options());
    // In the test the scripted responder shows what the start held back.
    dialogs::ScopedDialogs scoped(scripted);
    EXPECT_TRUE(scripted.requests.isEmpty());
    EXPECT_TRUE(scripted.plainMessages.isEmpty());

    TForm1& main = program.MainWindow();
    main.show();
    ASSERT_TRUE(WaitUntil([&] { return !scripted.plainMessages.isEmpty(); }));
    EXPECT_TRUE(main.windowHandle()->isExposed());
    EXPECT_EQ(scripted.texts(), QStringList{"Нямате Създаден Фаил с Потребителите!"});
    EXPECT_EQ(scripted.plainMessages,
              QStringList{"Няма записани профили! Зареден е само Default Profile!"});

    // Later messages go straight through.
    main.Controls().SpeedButton7->click();
    EXPECT_EQ(scripted.texts().last(), "Нямате изградена връзка към Устройството!");
}

} // namespace
} // namespace zrt::app::test
