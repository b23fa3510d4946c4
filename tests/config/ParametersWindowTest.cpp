// The parameters window against the simulator: the read and its values, the write and its order,
// the refusals before anything is sent, the key positions of the active settings, a chain cut by
// a failed exchange, and the window closed while its chain runs.
#include "config/ui/ParametersWindow.h"
#include "LinkedChainFixture.h"

#include "settings/ApplicationSettings.h"
#include "settings/ModelsDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace zrt::config::test {
namespace {

// The refusal for a write with nothing changed. It is compared letter for letter with what the
// window shows, so the spelling here has to follow the window's.
const QString NoChanges = QStringLiteral("Няма Въведени Промени в настроките!");
const QString NoLink = QStringLiteral("Нямате изградена връзка към Устройството!");
// Each item is command/register. The writes go through the registers in this same order with F2 in
// place of 02. The tests also use the size of this list to cut the opening read off Sent(), so it
// must hold exactly one item for each read of the chain.
const QStringList ReadOrder{"02/07", "02/08", "02/09", "02/01", "02/0A", "02/0C", "02/0D"};
// The registers of the read example: 60 s, 10 s, unlock button, position 2, 60 s, events 1, 8.
const QStringList ExampleRegisters{
    "--register", "07=0C", "--register", "08=0A", "--register", "09=A5", "--register", "01=01",
    "--register", "0A=3C", "--register", "0C=81", "--register", "0D=00"};

// Each test gets its own window, built on the fixture's link and on the guard that tells whether a
// connection exists. Tests that talk to the simulator call ConnectToProgram with their start
// registers first; the others leave it out.
class ParametersWindowTest : public LinkedChainFixture {
protected:
    // The order matters: the settings are loaded, then extended and switched, and only then
    // attached to the window. Clearing the dialogs comes last, so that the message counts in the
    // tests start from zero whatever the preparation recorded.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        settings = std::make_unique<settings::TApplicationSettings>(
            folder.filePath(QStringLiteral("settings.ini")), database);
        settings->LoadSettings();
        // A profile with 999 keys in use: eight key positions, the seventh selected.
        settings->AddProfile(std::make_unique<settings::TProfiles>());
        // Index 0 is the Default Profile, so the profile just added is number 1.
        settings->ActivateProfile(1);
        window.AttachSettings(*settings);
        dialogs.clear();
    }

    // Looks a control up by type and object name together. findChild gives null when either does
    // not match, and the callers use the result directly, so the names in these tests must stay
    // those of the window.
    template <typename T> T* Control(const char* name) {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* Edit(const char* name) { return Control<QLineEdit>(name); }
    QCheckBox* Box(const char* name) { return Control<QCheckBox>(name); }
    QString Status() { return Control<QLabel>("Panel1")->text(); }
    void Click(const char* button) { Control<QToolButton>(button)->click(); }

    // Replies arrive while the event loop runs, so a status that depends on the controller has to
    // be waited for; reading Status() straight after a click shows only what the click itself did.
    bool WaitForStatus(const QString& status) {
        return WaitUntil([&] { return Status() == status; });
    }

    // Opens the window as its toolbar button does and waits for the read to end.
    void OpenAndRead() {
        // Execute returns at once although the window is modal: the read goes on in the event
        // loop, which the waits below keep turning. With no button given, the window has nothing
        // to place itself under.
        window.Execute(nullptr);
        ASSERT_TRUE(WaitForStatus(QStringLiteral("Параметри:Прочетени"))) << Status().toStdString();
        ASSERT_TRUE(WaitForWaitClosed());
    }

    // Members are destroyed in reverse order, so the window goes first, then the settings attached
    // to it, then the models database, and the folder holding settings.ini last. Keep this order
    // when adding members.
    QTemporaryDir folder;
    settings::ModelsDatabase database;
    std::unique_ptr<settings::TApplicationSettings> settings;
    TForm22 window{link, linkEstablished};
};

TEST_F(ParametersWindowTest, ReadShowsTheControllersParametersRegisterByRegister) {
    // How the registers become entries: 07=0C is 12 steps of 5 s, so 60; 08=0A is 10 s as it
    // stands; 09=A5 is the checked unlock button; 01=01 is list index 1; 0A=3C is 60 s.
    ConnectToProgram(ExampleRegisters);
    OpenAndRead();

    EXPECT_EQ(Sent(), ReadOrder);
    EXPECT_EQ(Edit("DBEditEh2")->text(), "60");
    EXPECT_EQ(Edit("DBEditEh1")->text(), "10");
    EXPECT_TRUE(Box("DBCheckBoxEh28")->isChecked());
    EXPECT_EQ(Control<QComboBox>("ComboBox1")->currentIndex(), 1);
    EXPECT_EQ(Edit("Edit1")->text(), "60");
    // Register 0C carries events 1 to 8 and 0D events 9 to 16, lowest bit first. 81 has bits 0 and
    // 7 set, which are boxes 1 and 8; 0D=00 leaves the upper eight clear.
    for (int k = 1; k <= 16; ++k) {
        const QByteArray name = "CheckBox" + QByteArray::number(k);
        EXPECT_EQ(Box(name.constData())->isChecked(), k == 1 || k == 8) << name.constData();
    }
    // One wait dialog covers the whole chain of seven reads; it is not opened again for each
    // register.
    EXPECT_EQ(dialogs.waitShownCount, 1);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    // Nothing changed since: a write is refused.
    Click("SpeedButton2");
    EXPECT_EQ(dialogs.texts(), QStringList{NoChanges});
    EXPECT_EQ(Sent().size(), ReadOrder.size());
}

TEST_F(ParametersWindowTest, WriteSendsEachRegisterAfterTheLastIsConfirmedAndANewReadShowsThem) {
    ConnectToProgram(ExampleRegisters);
    OpenAndRead();

    // 63 / 5 is 12.6 and goes out as 13 steps (0D), which is 65 s. Box 2 adds bit 1 to 81 and
    // gives 83, box 9 sets bit 0 of 0D, and the unlock button goes from A5 to 00.
    Edit("DBEditEh2")->setText(QStringLiteral("63"));
    Edit("DBEditEh1")->setText(QStringLiteral("20"));
    Box("CheckBox2")->click();
    Box("CheckBox9")->click();
    Box("DBCheckBoxEh28")->click();
    EXPECT_EQ(Status(), QStringLiteral("Параметри:Променени"));
    Click("SpeedButton2");
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Параметри:Записани"))) << Status().toStdString();

    // All seven registers are sent, including 01 and 0A, whose entries were not touched: a write
    // carries the whole window, not just the differences.
    EXPECT_EQ(Sent().mid(ReadOrder.size()),
              (QStringList{"F2/07=0D", "F2/08=14", "F2/09=00", "F2/01=01", "F2/0A=3C", "F2/0C=83",
                           "F2/0D=01"}));
    // 63 s lies between the register's 5 s steps: the user is told what went.
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.texts().isEmpty(); }));
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Максимално време за отворена врата: въведени 63 сек., записани 65 "
                          "сек.\n\rКонтролерът пази това време на стъпки от 5 сек."});
    // The rounding is reported as a notice, not as a problem: the write itself succeeded.
    EXPECT_EQ(dialogs.requests.at(0).kind, dialogs::MessageKind::Notice);
    EXPECT_EQ(window.Chain().WriteCounter(), 13);
    // 0D is the last register of the write, so once it holds its new value the earlier ones have
    // been stored too and the snapshot taken next is complete.
    EXPECT_TRUE(WaitForRegister(QStringLiteral("0D"), 0x01));
    const QMap<QString, int> registers = Registers();
    EXPECT_EQ(registers.value("07"), 0x0D);
    EXPECT_EQ(registers.value("08"), 0x14);
    EXPECT_EQ(registers.value("09"), 0x00);
    EXPECT_EQ(registers.value("0C"), 0x83);

    Click("SpeedButton1");
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Параметри:Прочетени"))) << Status().toStdString();
    // The new read replaces the typed 63 with the 65 that the controller really holds.
    EXPECT_EQ(Edit("DBEditEh2")->text(), "65");
    EXPECT_EQ(Edit("DBEditEh1")->text(), "20");
    EXPECT_FALSE(Box("DBCheckBoxEh28")->isChecked());
    EXPECT_TRUE(Box("CheckBox2")->isChecked());
    EXPECT_TRUE(Box("CheckBox9")->isChecked());
}

// A technician moves the cursor into a value and types: every key lands where the cursor is,
// and what is written is what the entry shows.
TEST_F(ParametersWindowTest, KeysTypedAtTheCursorLandThereAndAreWrittenAsTyped) {
    // The register is given twice, 3C in the example and 05 here; the later one counts, as the
    // assertion on Edit1 confirms. A single digit is needed for the third typing case.
    ConnectToProgram(ExampleRegisters + QStringList{"--register", "0A=05"});
    OpenAndRead();
    ASSERT_EQ(Edit("Edit1")->text(), "5");

    struct Typing {
        const char* entry;
        QList<Qt::Key> moves;
        const char* typed;
        const char* shown;
        int cursor;
    };
    // The rows run in order on the same window, and the second starts from the 2510 that the first
    // left behind, its two deletes bringing back 10. In the last row, 60 with the cursor moved to
    // between the digits loses its 6 to Backspace, and 12 typed before the 0 gives 120 with the
    // cursor at 2.
    const Typing typings[] = {
        {"DBEditEh1", {Qt::Key_Home}, "25", "2510", 2},
        {"DBEditEh1", {Qt::Key_Home, Qt::Key_Delete, Qt::Key_Delete}, "", "10", 0},
        {"Edit1", {Qt::Key_Home}, "12", "125", 2},
        {"DBEditEh2", {Qt::Key_End, Qt::Key_Left, Qt::Key_Backspace}, "12", "120", 2},
    };
    for (const Typing& t : typings) {
        QLineEdit* edit = Edit(t.entry);
        edit->setFocus();
        for (Qt::Key key : t.moves)
            QTest::keyClick(edit, key);
        QTest::keyClicks(edit, QString::fromLatin1(t.typed));
        // The first row shows 2510, far above the 250 s limit: the range is not enforced while
        // typing, only when the write is asked for.
        EXPECT_EQ(edit->text(), t.shown) << t.entry << " " << t.typed;
        EXPECT_EQ(edit->cursorPosition(), t.cursor) << t.entry << " " << t.typed;
    }
    EXPECT_EQ(Status(), QStringLiteral("Параметри:Променени"));

    Click("SpeedButton2");
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Параметри:Записани"))) << Status().toStdString();
    EXPECT_TRUE(WaitForRegister(QStringLiteral("0D"), 0x00));
    const QMap<QString, int> registers = Registers();
    // The door time is stored in steps of 5 s, so 120 becomes 24; the other two times are stored
    // in seconds as typed.
    EXPECT_EQ(registers.value("07"), 120 / 5);
    EXPECT_EQ(registers.value("08"), 10);
    EXPECT_EQ(registers.value("0A"), 125);
}

TEST_F(ParametersWindowTest, ZeroRegistersShowTheir256UnitsAndAreWrittenBackAsZero) {
    // A register of zero stands for 256 units: 256 x 5 s is 1280 for the door and 256 x 1 s for
    // the other two. Back in one byte, 256 is zero again.
    ConnectToProgram({"--register", "07=00", "--register", "08=00", "--register", "0A=00"});
    OpenAndRead();
    EXPECT_EQ(Edit("DBEditEh2")->text(), "1280");
    EXPECT_EQ(Edit("DBEditEh1")->text(), "256");
    EXPECT_EQ(Edit("Edit1")->text(), "256");

    // The write needs some change, and this box leaves the three times alone. 1280 and 256 lie
    // above the limits for typed values (1250 and 250), yet what came from the controller must be
    // accepted on the way back.
    Box("CheckBox16")->click();
    Click("SpeedButton2");
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Параметри:Записани"))) << Status().toStdString();
    const QStringList written = Sent().mid(ReadOrder.size());
    EXPECT_TRUE(written.contains("F2/07=00"));
    EXPECT_TRUE(written.contains("F2/08=00"));
    EXPECT_TRUE(written.contains("F2/0A=00"));
}

TEST_F(ParametersWindowTest, EntriesOutOfRangeAreRefusedWithNothingSent) {
    ConnectToProgram();
    OpenAndRead();

    // 2000 is above the upper limit of 1250. The entry is put right before the next attempt, so
    // that the second refusal can only come from the 0 in Edit1, which is below its lower limit of
    // 1.
    Edit("DBEditEh2")->setText(QStringLiteral("2000"));
    Click("SpeedButton2");
    Edit("DBEditEh2")->setText(QStringLiteral("60"));
    Edit("Edit1")->setText(QStringLiteral("0"));
    Click("SpeedButton2");

    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Грешна стойност за „Максимално време за отворена врата“! Въведете "
                           "цяло число от 5 до 1250 сек.",
                           "Грешна стойност за „Време за презаключване“! Въведете цяло число "
                           "от 1 до 250 сек."}));
    EXPECT_EQ(Sent(), ReadOrder);
    // A refusal keeps the entries and their changed state, so the user can correct the value and
    // write again. The single wait dialog is that of the opening read.
    EXPECT_EQ(Status(), QStringLiteral("Параметри:Променени"));
    EXPECT_EQ(dialogs.waitShownCount, 1);
}

TEST_F(ParametersWindowTest, WithoutAConnectionNothingIsSent) {
    ConnectToProgram();
    // The simulator is connected, but the window is told that there is no connection: it must go
    // by that answer and leave the link alone.
    established = false;
    window.Execute(nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{NoLink});
    EXPECT_EQ(Status(), QStringLiteral("Параметри:Не прочетени"));
    // With an entry changed, the second refusal cannot be the one for a write without changes.
    Edit("DBEditEh2")->setText(QStringLiteral("60"));
    Click("SpeedButton2");
    EXPECT_EQ(dialogs.texts(), (QStringList{NoLink, NoLink}));
    EXPECT_EQ(Status(), QStringLiteral("Параметри:Не Записани"));
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(dialogs.waitShownCount, 0);
}

TEST_F(ParametersWindowTest, KeyPositionsComeFromTheActiveSettingsAndFitTheKeysInUse) {
    window.Execute(nullptr);
    auto* list = Control<QComboBox>("ComboBox1");
    ASSERT_EQ(list->count(), 8);
    // The expected text is taken from the settings themselves, so the list must be the active
    // profile's own, with that profile's selection, the seventh item, at index 6.
    EXPECT_EQ(list->itemText(6), settings->Active().KeyPositions.at(6));
    EXPECT_EQ(list->currentIndex(), 6);
    window.reject();

    // The window is closed first, because the list is filled again each time it opens. The
    // selection must fit the shorter list: index 6 would lie outside a list of one.
    settings->ActivateProfile(0); // the Default Profile: 64 keys, 16 in use
    window.Execute(nullptr);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Поз.1 -   64  кл."));
    EXPECT_EQ(list->currentIndex(), 0);
}

// A controller whose position the model's list lacks (a model the models database does not know
// runs on the Default Profile's one position): the window keeps the controller's own.
TEST_F(ParametersWindowTest, APositionTheListLacksIsTheControllersOwnAndIsWrittenBackAsItWas) {
    settings->ActivateProfile(0);
    ConnectToProgram({"--register", "01=06"});
    OpenAndRead();
    auto* list = Control<QComboBox>("ComboBox1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Поз.1 -   64  кл."));
    // The extra item sits at index 1 but stands for register value 06. The index and the value
    // therefore differ here, and the write below must send 06, not 01.
    EXPECT_EQ(list->itemText(1), QStringLiteral("Позиция на контролера (06)"));
    EXPECT_EQ(list->currentIndex(), 1);

    Edit("DBEditEh2")->setText(QStringLiteral("60"));
    Click("SpeedButton2");
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Параметри:Записани"))) << Status().toStdString();
    EXPECT_TRUE(Sent().contains("F2/01=06")) << Sent().join(u' ').toStdString();
    EXPECT_TRUE(WaitForRegister(QStringLiteral("0D"), 0x0F));
    EXPECT_EQ(Registers().value("01"), 0x06);
    EXPECT_EQ(Registers().value("07"), 60 / 5);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(ParametersWindowTest, LeavingTheControllersOwnPositionAsksNamingBoth) {
    settings->ActivateProfile(0);
    ConnectToProgram({"--register", "01=06"});
    OpenAndRead();
    auto* list = Control<QComboBox>("ComboBox1");
    const QString question = QStringLiteral(
        "ВНИМАНИЕ!\n\rКонтролерът е на „Позиция на контролера (06)“,\n\rпозиция, която "
        "списъкът на модела няма.\n\rДа бъде ли сменена с „Поз.1 -   64  кл.“?\n\r"
        "Контролерът може да преразпредели паметта за ключове!\n\rЖелаете ли да продължите?");

    // The answers are used up in turn: the first attempt is refused, the second accepted.
    dialogs.answers = {dialogs::ResultNo, dialogs::ResultYes};
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    // After a no, the selection returns to the controller's item and the status stays at read, so
    // the attempt does not count as a change.
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(Status(), QStringLiteral("Параметри:Прочетени"));

    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(dialogs.texts(), (QStringList{question, question}));
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(Status(), QStringLiteral("Параметри:Променени"));
    Click("SpeedButton2");
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Параметри:Записани"))) << Status().toStdString();
    // For an item from the model's own list the index is the register value: the first item is
    // sent as 00.
    EXPECT_TRUE(Sent().contains("F2/01=00")) << Sent().join(u' ').toStdString();
    // The controller holds the list's position now: its own item has gone.
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentIndex(), 0);
}

TEST_F(ParametersWindowTest, OpensUnderItsToolbarButtonAndClosesWithEscape) {
    // Without a connection opening the window starts no read, so only its place, title and closing
    // are at work here.
    established = false;
    QWidget toolbar;
    toolbar.move(100, 40);
    auto* button = new QToolButton(&toolbar);
    button->setGeometry(30, 5, 70, 50);
    toolbar.show();
    window.Execute(button);
    // The button is 50 high, so (0, 50) is the point just below its left edge. It is mapped from
    // the button and not added up from the numbers above, since a window frame can shift the
    // toolbar's contents.
    EXPECT_EQ(window.pos(), button->mapToGlobal(QPoint(0, 50)));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("-Параметри-"));
    EXPECT_TRUE(window.isModal());

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ParametersWindowTest, AFailedExchangeStopsTheReadAndKeepsWhatWasRead) {
    // The fault hits the third exchange, the read of 09. The first two replies have arrived by
    // then; the four registers after it must not be asked for.
    ConnectToProgram(ExampleRegisters + QStringList{"--fault", "no-echo@3"});
    window.Execute(nullptr);
    // The read status never comes in this test, so the end of the chain is recognised by the wait
    // dialog closing and by no command being left in the link's slots. After that Sent() cannot
    // grow.
    ASSERT_TRUE(WaitForWaitClosed());
    ASSERT_TRUE(WaitUntil([&] { return link.Slots().PendingCount() == 0; }));

    EXPECT_EQ(Sent(), (QStringList{"02/07", "02/08", "02/09"}));
    EXPECT_EQ(Edit("DBEditEh2")->text(), "60");
    EXPECT_EQ(Edit("DBEditEh1")->text(), "10");
    // Register 09 holds A5, but its reply was lost, so the box keeps the state it had before.
    EXPECT_FALSE(Box("DBCheckBoxEh28")->isChecked());
    EXPECT_EQ(Status(), QStringLiteral("Параметри:Променени"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(ParametersWindowTest, ClosingTheWindowWhileItReadsEndsTheChainQuietly) {
    ConnectToProgram(ExampleRegisters);
    window.Execute(nullptr);
    // The first command is already on its way when the window closes. The wait dialog has to go at
    // once, not when the reply arrives.
    window.reject();
    EXPECT_FALSE(dialogs.IsWaitShown());
    // Waiting until the late reply has been decoded gives the checks below their meaning: before
    // that they would pass simply because nothing had come in yet.
    ASSERT_TRUE(WaitUntil([&] {
        return std::any_of(history.Lines().begin(), history.Lines().end(),
                           [](const QString& line) { return line.startsWith("Decode"); });
    }));
    // The first reply belongs to a read the window gave up: it is ignored, and nothing more is
    // sent or shown.
    EXPECT_EQ(link.Slots().PendingCount(), 0);
    EXPECT_EQ(Sent(), QStringList{"02/07"});
    EXPECT_TRUE(window.Chain().Entries().doorOpenTime.isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // A chain given up must not block the next one: the same window opens again and reads from the
    // first register to the last.
    window.Execute(nullptr);
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Параметри:Прочетени"))) << Status().toStdString();
    EXPECT_EQ(Edit("DBEditEh2")->text(), "60");
}

} // namespace
} // namespace zrt::config::test
