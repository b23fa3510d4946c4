// The event memory window and the event journal: new events read are in the journal before the
// next 31; an archive that cannot take them leaves them there, and the notice after the next read
// says so; a window opened later shows them as new events not yet saved, and a store or a saved
// Log.csv lets them go.
#include "EventsFixture.h"
#include "archive/EventArchive.h"
#include "archive/EventJournal.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "events/ui/EventMemoryWindow.h"
#include "settings/DataFolder.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

namespace zrt::events::test {
namespace {

const archive::ControllerIdentity NorthGate{QStringLiteral("A100"), QStringLiteral("0100"),
                                            QStringLiteral("2019-04-15"), 7};

class JournalWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(simulator.IsReady()) << simulator.ErrorText();
        ASSERT_TRUE(ConnectLink(link, simulator.LinkPath()));
        // No archive nor journal of the test lands in the working folder.
        settings::SetProgramFolder(folder.path());
    }
    void TearDown() override {
        link.RequestTermination();
        WaitUntil([&] { return !link.IsConnected(); });
    }

    // A link takes one window's decoder rows for its life: a later window, as at the program's
    // next start, gets a link of its own.
    std::unique_ptr<TForm25> Window(link::CommLink* on = nullptr) {
        auto window = std::make_unique<TForm25>(on != nullptr ? *on : link, [] { return true; });
        window->Chain().SetClockSwitch([] { return true; });
        window->SetArchiveSources([] { return std::optional(NorthGate); },
                                  [] { return QStringLiteral("Север"); });
        window->UseJournal(journalPath);
        return window;
    }

    void ReadNewEvents(TForm25& window) {
        window.SpeedButton5->click();
        ASSERT_TRUE(WaitUntil([&] { return !window.Chain().Waiting(); }));
        // The notice after a read waits for a timer of its own.
        WaitUntil([] { return false; }, 20);
    }

    std::size_t Kept() {
        QString error;
        return archive::EventJournal(journalPath).Pending(&error)->size();
    }

    dialogs::ScriptedDialogs dialogs;
    dialogs::ScopedDialogs scoped{dialogs};
    testsim::InProcessSimulator simulator{MemoryOptions(40, 5)};
    link::CommHistory history;
    link::CommLink link{history};
    QTemporaryDir folder;
    const QString journalPath = folder.filePath(QStringLiteral("EventJournal.ndjson"));
    const QString url = QStringLiteral("sqlite:") + folder.filePath(QStringLiteral("a.sqlite"));
};

TEST_F(JournalWindowTest, RecordsTheArchiveRefusedWaitAndComeBackInTheNextWindow) {
    {
        const auto window = Window();
        window->show();
        ReadNewEvents(*window);
        ASSERT_EQ(window->Table().Count(), 5);
        EXPECT_EQ(Kept(), 5u) << "in the journal as soon as they were read";

        // An archive that refuses the store: its table of events has gone.
        QString error;
        ASSERT_TRUE(window->Archive().OpenUrl(url, &error)) << error.toStdString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "spoiler");
            db.setDatabaseName(folder.filePath(QStringLiteral("a.sqlite")));
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("DROP TABLE events")));
        }
        QSqlDatabase::removeDatabase("spoiler");
        dialogs.clear();
        window->ArchiveSaveButton->click();
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests.front().kind, dialogs::MessageKind::Problem);
        EXPECT_TRUE(dialogs.texts().front().contains(QStringLiteral("В дневника ") + journalPath +
                                                     QStringLiteral(" чакат събития, които "
                                                                    "контролерът вече е предал, "
                                                                    "а архивът не прие: 5.")))
            << dialogs.texts().front().toStdString();
        // The controller has none left: the read brings nothing, and the notice tells of the
        // records still waiting.
        dialogs.clear();
        ReadNewEvents(*window);
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests.front().kind, dialogs::MessageKind::Notice);
        EXPECT_TRUE(dialogs.texts().front().contains(QStringLiteral(" чакат събития, които "
                                                                    "контролерът вече е предал")))
            << dialogs.texts().front().toStdString();
    }
    EXPECT_EQ(Kept(), 5u) << "closing the window lost them";
}

TEST_F(JournalWindowTest, TheNextWindowShowsTheKeptRecordsAndTheArchiveSaveLetsThemGo) {
    std::vector<EventRow> read;
    {
        const auto window = Window();
        window->show();
        ReadNewEvents(*window);
        read = window->Table().Rows();
    }
    ASSERT_EQ(Kept(), 5u);
    link::CommLink nextStart{history};
    const auto window = Window(&nextStart);
    window->show();
    ASSERT_EQ(window->Table().Count(), 5) << "the kept records are shown as new events";
    EXPECT_EQ(window->Table().Rows(), read);
    EXPECT_EQ(window->Chain().Mode(), ReadMode::NewEvents);

    QString error;
    ASSERT_TRUE(window->Archive().OpenUrl(url, &error)) << error.toStdString();
    dialogs.clear();
    window->ArchiveSaveButton->click();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests.front().kind, dialogs::MessageKind::Notice)
        << dialogs.texts().front().toStdString();
    EXPECT_EQ(Kept(), 0u);
    archive::EventArchive archive;
    ASSERT_TRUE(archive.Open(url, &error));
    EXPECT_EQ(archive.Events({}, 0, &error)->size(), 5u);
}

TEST_F(JournalWindowTest, ASavedLogLetsTheRecordsGo) {
    const auto window = Window();
    window->show();
    ReadNewEvents(*window);
    ASSERT_EQ(Kept(), 5u);
    const QString log = folder.filePath(QStringLiteral("Log.csv"));
    window->SetFileChoosers([&](QWidget*, const QString&) { return log; },
                            [](QWidget*, const QString&) { return QString(); });
    window->SpeedButton2->click();
    EXPECT_EQ(dialogs.texts().back(), QStringLiteral("Паметта е записан успешно."));
    EXPECT_EQ(Kept(), 0u);
}

} // namespace
} // namespace zrt::events::test
