// The maintenance window against the simulator: the full read with command 23 answered between
// its steps, the counters read, the service requests through register 04 with their deferred
// notice, a failed exchange, and the rows the applied model shows.
#include "config/ui/MaintenanceWindow.h"
#include "LinkedChainFixture.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace zrt::config::test {
namespace {

// Drives the real maintenance window by its object names and checks both sides of the link: the
// edits and dialogs it shows, and the commands and registers the simulator saw. A test usually
// starts the simulator with chosen registers, lets the opening read finish, then clicks a button
// and looks at the commands sent after a remembered count. Replies arrive through the event loop,
// so results are waited for before they are compared. The dialogs take their answers from a list
// that must be filled before the click that asks.
const QString NoLink = QStringLiteral("Нямате изградена връзка към Устройството!");
// Command 23 comes second, after the first register read. Index 10 is 02/1D, where the counters
// read begins, and index 11 is 02/1F; tests slice this list and count exchanges by these
// positions.
const QStringList FullReadOrder{"02/10", "23",    "02/11", "02/12", "02/13", "02/15", "02/17",
                                "02/18", "02/19", "02/1B", "02/1D", "02/1F", "02/20", "02/22",
                                "02/23", "02/25", "02/26", "02/27", "02/29", "02/2A", "02/2C",
                                "02/2D", "02/2F", "02/30", "02/37", "02/38", "02/39", "02/3A",
                                "02/3B", "02/3C", "02/3D", "02/3E", "02/3F"};

// Each assignment becomes its own option pair: "10=18" gives "--register", "10=18". Both sides are
// hexadecimal, so this puts 24 into register 0x10.
QStringList RegisterArguments(std::initializer_list<const char*> assignments) {
    QStringList arguments;
    for (const char* assignment : assignments)
        arguments << "--register" << QString::fromLatin1(assignment);
    return arguments;
}

// The window belongs to this class and the link to the base, so the window is built after the link
// and destroyed before it. The base's TearDown ends the connection while the window still exists.
class MaintenanceWindowTest : public LinkedChainFixture {
protected:
    QString Text(const char* edit) {
        return window.findChild<QLineEdit*>(QString::fromLatin1(edit))->text();
    }
    // click() runs the button's handler before it returns, so what the handler does directly can
    // be checked on the next line; replies still need a wait.
    void Click(const char* button) {
        window.findChild<QToolButton*>(QString::fromLatin1(button))->click();
    }
    // The read on show has ended: its last date is in, or the chain stopped.
    void OpenAndRead() {
        window.Execute(nullptr, nullptr);
        // The count must match exactly and starts from an empty history, so this helper suits only
        // the first read of a test. Sent commands alone don't prove that the last reply has been
        // handled, hence the two waits that follow.
        ASSERT_TRUE(WaitUntil([&] { return Sent().size() == FullReadOrder.size(); }));
        ASSERT_TRUE(WaitForWaitClosed());
        ASSERT_TRUE(WaitUntil([&] { return !Text("Edit26").isEmpty(); }));
    }

    TForm23 window{link, linkEstablished};
};

TEST_F(MaintenanceWindowTest, FullReadShowsCriteriaCountersAndDatesWith23AnsweredBetweenSteps) {
    ConnectToProgram(
        RegisterArguments({"10=18", "13=00", "14=0A", "1D=01", "1E=02", "1F=03", "37=18", "38=03",
                           "39=07", "3A=18", "3B=02", "3C=1E", "3D=00", "3E=00", "3F=00"}) +
        QStringList{"--max-cycles", "0064"});
    OpenAndRead();

    EXPECT_EQ(Sent(), FullReadOrder);
    // Register 0x10 holds 0x18: 24 x 15 = 360 days.
    EXPECT_EQ(Text("Edit1"), "360");
    EXPECT_EQ(Text("Edit2"), "180");
    // Registers 0x13 and 0x14 form 0x000A, and 10 x 256 = 2560.
    EXPECT_EQ(Text("Edit4"), "2560");
    EXPECT_EQ(Text("Edit5"), "76800");
    EXPECT_EQ(Text("Edit8"), "100");
    // This comes from the reply to command 23, not from a register: 0x0064 is 100, and 100 x 256 =
    // 25600.
    EXPECT_EQ(Text("Edit21"), "25600");
    // Bytes 01 02 03 from two replies: 258 x 256 + 3 = 66051.
    EXPECT_EQ(Text("Edit10"), "66051");
    EXPECT_EQ(Text("Edit11"), "12303");
    EXPECT_EQ(Text("Edit12"), "42");
    EXPECT_EQ(Text("Edit16"), "12160");
    EXPECT_EQ(Text("Edit19"), "2");
    EXPECT_EQ(Text("Edit20"), "2024-3-7");
    EXPECT_EQ(Text("Edit23"), QStringLiteral("Грешна")) << "30 February";
    EXPECT_EQ(Text("Edit26"), QStringLiteral("Грешна")) << "no month or day at all";
    // The counter ends on the last register read, 0x3F. One wait dialog serves the whole chain,
    // not one per step.
    EXPECT_EQ(window.Chain().ReadCounter(), 63);
    EXPECT_EQ(dialogs.waitShownCount, 1);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(window.findChild<QLineEdit*>("Edit1")->isReadOnly());
}

TEST_F(MaintenanceWindowTest, TheFieldsLookAsReadOnlyAsTheyAre) {
    for (const char* name : {"Edit1", "Edit21", "Edit10", "Edit26"}) {
        const auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_TRUE(edit->isReadOnly()) << name;
        // The base colour must equal the window's background, because a read-only QLineEdit
        // otherwise keeps the look of an input field. The same goes for the arrow in place of the
        // text cursor.
        EXPECT_EQ(edit->palette().color(QPalette::Base), window.palette().color(QPalette::Window))
            << name;
        EXPECT_EQ(edit->cursor().shape(), Qt::ArrowCursor) << name;
    }
}

TEST_F(MaintenanceWindowTest, CountersReadStartsAtRegister1DAndKeepsTheCriteria) {
    ConnectToProgram();
    OpenAndRead();
    const int before = static_cast<int>(Sent().size());
    Click("SpeedButton2");
    // No events are served between the click and this check, so the click itself must have emptied
    // the old counter.
    EXPECT_TRUE(Text("Edit10").isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return !Text("Edit26").isEmpty() && !dialogs.IsWaitShown(); }));

    const QStringList counters = Sent().mid(before);
    EXPECT_EQ(counters, FullReadOrder.mid(10));
    EXPECT_EQ(Text("Edit1"), "360");
    EXPECT_EQ(Text("Edit21"), "256000");
    EXPECT_EQ(Text("Edit10"), "12345");
    EXPECT_EQ(Text("Edit26"), "2025-6-20");
}

// A technician reads or copies a value with the keyboard while the counters are read again: the
// criteria, which the read does not change, keep the cursor and the selection.
TEST_F(MaintenanceWindowTest, AReadLeavesTheCursorInAFieldItDoesNotChange) {
    ConnectToProgram(RegisterArguments({"10=18"}));
    OpenAndRead();
    auto* criterion = window.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    ASSERT_EQ(criterion->text(), "360");
    // Home, Right and Shift+Right leave the cursor at 2 with the "6" of "360" selected.
    // QLineEdit::setText drops the selection and moves the cursor to the end, so rewriting even
    // the same text would fail the checks below.
    criterion->setFocus();
    QTest::keyClick(criterion, Qt::Key_Home);
    QTest::keyClick(criterion, Qt::Key_Right);
    QTest::keyClick(criterion, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(criterion->selectedText(), "6");

    Click("SpeedButton2");
    ASSERT_TRUE(WaitUntil([&] { return !Text("Edit26").isEmpty() && !dialogs.IsWaitShown(); }));
    EXPECT_EQ(criterion->text(), "360");
    EXPECT_EQ(criterion->selectedText(), "6");
    EXPECT_EQ(criterion->cursorPosition(), 2);
}

TEST_F(MaintenanceWindowTest, BatteryChangeWritesRegister04BackWithItsBitAndTheDateFollows) {
    // The fixed clock makes the new battery date predictable: 2026-5-4 in place of the 2024-3-7
    // shown first.
    ConnectToProgram(RegisterArguments({"04=05"}) + QStringList{"--clock", "2026-05-04T10:00:00"});
    OpenAndRead();
    EXPECT_EQ(Text("Edit23"), "2024-3-7");
    const int before = static_cast<int>(Sent().size());
    dialogs.answers = {dialogs::ResultYes};
    Click("SpeedButton5");

    const QString notice = QStringLiteral("Потвърдена смяна на\n\rАкумулатор!");
    ASSERT_TRUE(WaitUntil([&] { return dialogs.texts().contains(notice); }));
    EXPECT_EQ(dialogs.requests.first().title, QStringLiteral("-Потвърждение-"));
    EXPECT_EQ(dialogs.texts().first(),
              QStringLiteral("ВНИМАНИЕ!\n\rЩе бъде отбелязанана подмяна на\n\rАкумулатор!\n\r"
                             "Желате ли да продължите?"));
    EXPECT_EQ(dialogs.requests.last().title, QStringLiteral("-Уведомление-"));
    // The register is read before it is written so that its other bits survive: 0x05 with bit 0x40
    // added is 0x45.
    EXPECT_EQ(Sent().mid(before, 2), (QStringList{"02/04", "F2/04=45"}));
    // The chain still holds the value it read, without the request bit.
    EXPECT_EQ(window.Chain().Register04(), 0x05);
    EXPECT_EQ(window.Chain().WriteCounter(), 4);
    EXPECT_FALSE(window.Chain().Timer1()->isActive());

    // The controller took the request: the bit reads back as 0, its today is the battery date,
    // and the window reads the counters and dates again by itself, the criteria kept.
    ASSERT_TRUE(WaitForRegister("3A", 26));
    // The dump is read only after register 3A has become 26, the year of the new date, so the
    // controller has already acted on the request.
    EXPECT_EQ(Registers().value("04"), 0x05);
    ASSERT_TRUE(WaitUntil([&] { return Text("Edit23") == "2026-5-4"; }))
        << Text("Edit23").toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !Text("Edit26").isEmpty() && !dialogs.IsWaitShown(); }));
    // The automatic read enters at 1D straight after the write, which is why the criteria stay in
    // place.
    EXPECT_EQ(Sent().value(before + 2), QStringLiteral("02/1D"));
    EXPECT_EQ(Sent().last(), QStringLiteral("02/3F"));
    EXPECT_FALSE(Text("Edit1").isEmpty());
}

TEST_F(MaintenanceWindowTest, ServiceRequestsAskFirstAndSendNothingWithoutYesOrALink) {
    ConnectToProgram();
    OpenAndRead();
    const int before = static_cast<int>(Sent().size());
    // Forgets the dialogs of the opening read, so the list compared below starts with this test's
    // own clicks.
    dialogs.clear();
    dialogs.answers = {dialogs::ResultNo};
    Click("SpeedButton4");
    // Only the flag is cleared; the port stays connected. The refusals below therefore come from
    // the guard the window was given, and no question is asked before them.
    established = false;
    Click("SpeedButton6");
    Click("SpeedButton1");

    EXPECT_EQ(dialogs.texts(),
              (QStringList{"ВНИМАНИЕ!\n\rВсички текущи грешки ще бъдат изчистени!\n\rЖелате ли да "
                           "продължите?",
                           NoLink, NoLink}));
    // Nothing may be left waiting in the link either, since the history shows only what was
    // already written.
    EXPECT_EQ(link.Slots().PendingCount(), 0);
    EXPECT_EQ(Sent().size(), before);
    EXPECT_TRUE(Text("Edit1").isEmpty()) << "a read empties the edits before it checks the link";
}

TEST_F(MaintenanceWindowTest, MaintenanceDoneAndClearErrorsKeepTheOtherBitsOfRegister04) {
    ConnectToProgram(RegisterArguments({"04=01"}));
    OpenAndRead();
    const int before = static_cast<int>(Sent().size());
    dialogs.answers = {dialogs::ResultYes, dialogs::ResultYes, dialogs::ResultYes};
    Click("SpeedButton6");
    const QString done = QStringLiteral("Потвърдено за направена\n\r       Профилактика!");
    // The notice must be waited for before the last command is looked at. The opening read also
    // ended with 02/3F, so that check would otherwise hold at once; by the time of the notice, the
    // write to register 04 stands after it.
    ASSERT_TRUE(WaitUntil([&] { return dialogs.texts().contains(done); }));
    // The visit's date is read again; clearing the errors changes no date and reads nothing.
    ASSERT_TRUE(WaitUntil([&] { return Sent().last() == "02/3F" && !dialogs.IsWaitShown(); }));
    const int afterVisit = static_cast<int>(Sent().size());
    Click("SpeedButton4");
    const QString cleared = QStringLiteral("Текущите грешки\n\rса изчистени!");
    ASSERT_TRUE(WaitUntil([&] { return dialogs.texts().contains(cleared); }));

    // 0x01 with bit 0x80 added is 0x81.
    EXPECT_EQ(Sent().mid(before, 3), (QStringList{"02/04", "F2/04=81", "02/1D"}));
    // The second request starts from a fresh read of the register. It writes 0x21, which is 0x01
    // with 0x20, and not 0xA1, because the first request's bit has gone back to 0.
    EXPECT_EQ(Sent().mid(afterVisit), (QStringList{"02/04", "F2/04=21"}));
    ASSERT_TRUE(WaitForRegister("1F", 0x00)) << "a maintenance visit zeroes the counters";
}

TEST_F(MaintenanceWindowTest, AFailedExchangeEndsTheReadAndAFailed23LeavesOnlyItsCriterion) {
    // Exchange 2 is command 23; exchange 12 is the read of register 1F.
    ConnectToProgram({"--fault", "no-echo@2", "--fault", "bad-address@12"});
    window.Execute(nullptr, nullptr);
    // Command 23 fails as the second exchange, yet ten more commands follow it. The failed read of
    // 1F is the twelfth and last, so the count stays at 12.
    ASSERT_TRUE(WaitUntil([&] { return Sent().size() == 12; }));
    ASSERT_TRUE(WaitUntil([&] { return link.Slots().PendingCount() == 0; }));
    ASSERT_TRUE(WaitForWaitClosed());

    EXPECT_TRUE(Text("Edit21").isEmpty());
    EXPECT_EQ(Text("Edit9"), "200");
    // Only the high part has arrived: 0x30 is 48, and 48 x 256 = 12288. A complete read of the
    // same start values shows 12345, the missing low byte being 57.
    EXPECT_EQ(Text("Edit10"), "12288") << "the high part of counter 1 is in";
    EXPECT_TRUE(Text("Edit11").isEmpty());
    EXPECT_TRUE(Text("Edit26").isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(MaintenanceWindowTest, OpensBelowTheToolbarCentredOnTheMainWindowAndClosesWithEscape) {
    // Without a link, opening the window sends no read and shows just the notice, so the placement
    // can be tested without a simulator.
    established = false;
    QWidget main;
    main.setGeometry(200, 30, 1000, 300);
    auto* toolbar = new QWidget(&main);
    toolbar->setGeometry(0, 0, 1000, 60);
    main.show();
    window.Execute(&main, toolbar);
    const QRect frame = window.frameGeometry();
    // The toolbar is 60 pixels high, so its local y of 60, turned into screen coordinates, is
    // where the window's frame must begin.
    EXPECT_EQ(frame.top(), toolbar->mapToGlobal(QPoint(0, 60)).y());
    // Halves taken to the nearest pixel on both sides.
    EXPECT_LE(std::abs(frame.center().x() - main.frameGeometry().center().x()), 2);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("-Критерии за профилактика и броячи-"));
    EXPECT_EQ(dialogs.texts(), QStringList{NoLink});

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MaintenanceWindowTest, TheAppliedModelShowsAndHidesTheRows) {
    // The rows are set through the interface the window implements, not through its own type.
    // Flags count from 0 and row names from 1, so criteria[1] governs CR2.
    settings::MaintenanceRowsView& view = window;
    QList<bool> criteria(10, true);
    criteria[1] = false;
    view.reshapeMaintenanceRows(criteria, QList<bool>{true, true});

    // The window is not shown in this test, so isVisible() would be false for every row.
    // isHidden() tells whether the row itself was hidden.
    EXPECT_FALSE(window.findChild<QWidget*>("CR1")->isHidden());
    EXPECT_TRUE(window.findChild<QWidget*>("CR2")->isHidden());
    EXPECT_FALSE(window.findChild<QWidget*>("CR10")->isHidden());
    EXPECT_FALSE(window.findChild<QWidget*>("BR2")->isHidden());
    EXPECT_TRUE(window.findChild<QWidget*>("BR3")->isHidden()) << "no flag: not shown";
    EXPECT_TRUE(window.findChild<QWidget*>("BR13")->isHidden());
    EXPECT_EQ(window.findChild<QWidget*>("BR13")->parentWidget()->objectName(), "Panel12");
    EXPECT_EQ(window.findChild<QWidget*>("CR1")->parentWidget()->objectName(), "GroupBox1");
}

} // namespace
} // namespace zrt::config::test
