// The keys window against the simulator: the bytes every button sends, what the replies show,
// the range erase one key after the other, the captions and the names beside the key numbers,
// and the guard without a connection.
#include "KeysFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace zrt::keys::test {
namespace {

// Clicks the buttons and sets the spin boxes of the keys window, then judges the result on three
// sides: the frames in the simulator's log, the window's fields, and the texts the scripted
// dialogs collected. Start comes before any use of C(), because it makes the window, and it sets
// the dialog answer to yes, so a test that declines changes the answer afterwards. Between a click
// and its check the tests serve events with WaitUntil. Checks made right after a click cover what
// happens inside the click itself.
class KeysWindowTest : public KeysFixture {};

// The wire carries the key number minus one, high byte first: key 300 is index 299, 0x012B, sent
// as 01 2B, and key 6400 is 6399, sent as 18 FF. The third byte is 00 except for SpeedButton5,
// which puts the chosen status there.
TEST_F(KeysWindowTest, EveryButtonSendsItsCommandWithTheKeyIndexOnTheWire) {
    Start({"--keys", "3", "--enrol-delay", "60000"});
    struct Case {
        QToolButton* button;
        QSpinBox* spin;
        int keyNumber;
        std::uint8_t command;
        protocol::Bytes payload;
    };
    // Set before the table is walked: this choice is what makes SpeedButton5 send C0 as its status
    // byte.
    C().ComboBox4->setCurrentIndex(3); // "Забранен от вън"
    const QList<Case> cases{
        {C().SpeedButton1, nullptr, 0, 0x57, {0x00}},
        {C().SpeedButton2, C().SpinEdit1, 1, 0x6D, {0x00, 0x00, 0x00}},
        {C().SpeedButton2, C().SpinEdit1, 6400, 0x6D, {0x18, 0xFF, 0x00}},
        {C().SpeedButton3, C().SpinEdit2, 300, 0x68, {0x01, 0x2B, 0x00}},
        {C().SpeedButton4, C().SpinEdit3, 2, 0x64, {0x00, 0x01, 0x00}},
        {C().SpeedButton5, C().SpinEdit4, 256, 0x69, {0x00, 0xFF, 0xC0}},
        {C().SpeedButton6, nullptr, 0, 0x63, {0x00}},
        {C().SpeedButton7, C().SpinEdit5, 6400, 0x64, {0x18, 0xFF, 0x00}},
        {C().SpeedButton8, nullptr, 0, 0x52, {0x00}},
        {C().SpeedButton9, nullptr, 0, 0x6E, {0x00}},
        {C().SpeedButton10, nullptr, 0, 0x66, {0x00}},
    };
    for (const Case& c : cases) {
        if (c.spin != nullptr)
            c.spin->setValue(c.keyNumber);
        // Taken before the click, so that the wait ends on the reply to this button and the last
        // request in the log is its own.
        const qsizetype before = Replies().size();
        c.button->click();
        ASSERT_TRUE(WaitUntil([&] { return Replies().size() == before + 1; }))
            << c.button->objectName().toStdString();
        EXPECT_EQ(Requests().last(), Frame(c.command, c.payload))
            << c.button->objectName().toStdString();
    }
}

// The five statuses are dealt out to the 300 keys in turn, so A0 falls on every fifth key, which
// gives the 60 in Edit4. Key 4 gets the fourth status, E0, and key 300 the fifth.
TEST_F(KeysWindowTest, RepliesFillTheFieldsAndNoticesComeFromTheTimer) {
    Start({"--keys", "300", "--key-statuses", "A0,80,C0,E0,00", "--key-type", "0A",
           "--presented-key", "300"});
    C().SpeedButton1->click();
    // One reply fills both Edit1 and Edit4, so waiting for the first is enough to read the second.
    ASSERT_TRUE(WaitUntil([&] { return !C().Edit1->text().isEmpty(); }));
    EXPECT_EQ(C().Edit1->text(), "300");
    EXPECT_EQ(C().Edit4->text(), "60");

    C().SpinEdit1->setValue(4);
    C().SpeedButton2->click();
    ASSERT_TRUE(WaitUntil([&] { return !C().Edit3->text().isEmpty(); }));
    EXPECT_EQ(C().Edit2->text(), "0A");
    EXPECT_EQ(C().Edit3->text(), "Забранен от вътре");
    EXPECT_EQ(C().SpeedButton2->text(), "Провери ключ № 4");

    C().SpeedButton9->click();
    ASSERT_TRUE(WaitUntil([&] { return !C().Edit6->text().isEmpty(); }));
    EXPECT_EQ(C().SpinEdit6->value(), 300);
    EXPECT_EQ(C().Edit5->text(), "0A");
    EXPECT_EQ(C().Edit6->text(), "Свободен") << "key 300 is the fifth of the statuses: 00";
    EXPECT_EQ(dialogs.texts().first(),
              "Допрете ключ за проверка до четеца, след което натиснете \"Ок\"!");

    C().SpinEdit2->setValue(12);
    C().SpeedButton3->click();
    // The question is asked inside the click, so its text can be read without serving events.
    EXPECT_EQ(dialogs.texts().last(), "Желаете ли ключ №12\n\rда бъде изтрит?");
    // The field moves on before the reply: the notice names the key that was erased.
    C().SpinEdit2->setValue(13);
    ASSERT_TRUE(WaitForNotice("Ключ № 12 е изтрит!"));
    EXPECT_EQ(dialogs.requests.last().kind, dialogs::MessageKind::Notice);
    EXPECT_FALSE(C().Timer1->isActive());
}

// The first range is a single key, where start and end meet. The second runs over three keys, and
// its indexes 9, 10 and 11 appear in the log as 0009, 000A and 000B.
TEST_F(KeysWindowTest, ARangeIsErasedOneKeyAfterTheOtherEachAfterThePreviousReply) {
    Start({"--keys", "20", "--key-statuses", "A0"});
    struct Case {
        int first;
        int last;
        QStringList erased;
    };
    for (const Case& c : {Case{7, 7, {"0006"}}, Case{10, 12, {"0009", "000A", "000B"}}}) {
        // A new simulator gives this range an empty log and a full table of 20 keys. TearDown is
        // called by hand because it waits until the old link is down, which has to happen before
        // Start connects again. The window and the collected dialog texts live on through both
        // rounds.
        simulator.reset();
        TearDown();
        Start({"--keys", "20", "--key-statuses", "A0"});
        C().SpinEdit7->setValue(c.first);
        C().SpinEdit8->setValue(c.last);
        C().SpeedButton12->click();
        const QString notice = QStringLiteral("Диапазон от ключове от №") +
                               QString::number(c.first) + QStringLiteral(" до №") +
                               QString::number(c.last) + QStringLiteral(" е изтрит!");
        ASSERT_TRUE(WaitForNotice(notice));
        QStringList erased;
        QStringList order;
        for (const std::string& line : simulator->LogLines()) {
            const QString text = QString::fromStdString(line);
            // Counted from "<- ", the hex starts at 3 with the four characters A5A5, one more byte
            // follows, the command stands at 9 and the two index bytes at 11.
            if (text.contains(" <- A5A5") && text.mid(text.indexOf("<- ") + 9, 2) == "68") {
                erased.append(text.mid(text.indexOf("<- ") + 11, 4));
                order.append("request");
            } else if (text.contains(" -> 55A5")) {
                order.append("reply");
            }
        }
        EXPECT_EQ(erased, c.erased);
        // Two neighbouring requests in this list would mean that an erase left before the reply to
        // the previous one.
        for (int i = 1; i < order.size(); ++i)
            EXPECT_FALSE(order[i] == "request" && order[i - 1] == "request") << "two erases out";
        // After a finished range, next stays on the last key and does not step past it.
        EXPECT_EQ(window->Operations().Range().next, c.last);
        EXPECT_EQ(dialogs.texts().count(notice), 1);
    }
}

// Moving the start to 20 lifts the end from 10 to 20. Lowering the end to 15 afterwards is not
// corrected, which leaves the range 20 to 15 for the button to refuse.
TEST_F(KeysWindowTest, TheRangeEndRisesWithItsStartAndABackwardsRangeSendsNothing) {
    Start({});
    C().SpinEdit8->setValue(10);
    C().SpinEdit7->setValue(20);
    EXPECT_EQ(C().SpinEdit8->value(), 20);
    C().SpinEdit8->setValue(15);
    C().SpeedButton12->click();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].kind, dialogs::MessageKind::Problem);
    EXPECT_TRUE(dialogs.texts()[0].contains("№15")) << dialogs.texts()[0].toStdString();
    // The count serves as a marker: had the refused range sent a frame, it would stand in the log
    // before this one.
    C().SpeedButton1->click();
    ASSERT_TRUE(WaitUntil([&] { return !Requests().isEmpty(); }));
    EXPECT_EQ(Requests(), QStringList{Frame(0x57, {0x00})});
}

TEST_F(KeysWindowTest, NamesFollowKeyNumbersAndChoosingANameMovesTheKeyNumber) {
    // The users are set before Start, because the Reset inside it is what fills the name lists.
    users.SetUsers({{"12", "Иван"}, {"5", "Мария"}, {"042", "Нула"}});
    Start({});
    // Reset refills the lists and shows the name of key 1: nobody.
    for (QComboBox* list : C().nameLists()) {
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentIndex(), -1);
    }
    C().SpinEdit2->setValue(12);
    EXPECT_EQ(C().ComboBox1->currentText(), "Иван");
    C().SpinEdit2->setValue(42);
    EXPECT_EQ(C().ComboBox1->currentIndex(), -1) << "\"042\" is not the text of 42";
    for (int tag = 0; tag < 3; ++tag) {
        QComboBox* list = C().nameLists()[tag];
        list->setCurrentIndex(1);
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the
        // test emits it to play the user. Index 1 is Мария with key 5.
        emit list->activated(1);
        EXPECT_EQ(C().coupledSpins()[tag]->value(), 5);
    }
    EXPECT_EQ(C().SpeedButton3->text(), "Изтрии ключ № 5");
    EXPECT_EQ(C().SpeedButton4->text(), "Замени ключ № 5");
    C().ComboBox4->setCurrentIndex(3);
    C().SpinEdit4->setValue(12);
    EXPECT_EQ(C().SpeedButton5->text(), "Забрани от вън ключ № 12");
    EXPECT_EQ(C().ComboBox3->currentText(), "Иван");
}

TEST_F(KeysWindowTest, WithoutAConnectionEveryButtonRefusesAndSendsNothing) {
    Start({});
    // The link itself stays connected. The window's guard asks the callback it was built with,
    // which returns this flag.
    established = false;
    // Old results are put in, so that the checks below can tell a cleared field from one that was
    // empty all along.
    C().Edit1->setText("7");
    C().Edit4->setText("3");
    const QList<QToolButton*> buttons{C().SpeedButton1,  C().SpeedButton2, C().SpeedButton3,
                                      C().SpeedButton12, C().SpeedButton4, C().SpeedButton5,
                                      C().SpeedButton6,  C().SpeedButton7, C().SpeedButton8,
                                      C().SpeedButton9,  C().SpeedButton10};
    for (QToolButton* button : buttons)
        button->click();
    // One text for each of the eleven buttons also shows that those which normally ask a question
    // refuse before asking it. SpeedButton11 is left out because it closes the window.
    EXPECT_EQ(dialogs.texts(),
              QStringList(buttons.size(), "Нямате изградена връзка към Устройството!"));
    EXPECT_TRUE(C().Edit1->text().isEmpty());
    EXPECT_TRUE(C().Edit4->text().isEmpty());
    EXPECT_EQ(link.Slots().PendingCount(), 0);
}

TEST_F(KeysWindowTest, ADeclinedQuestionSendsNothing) {
    Start({});
    dialogs.fallbackAnswer = dialogs::ResultNo;
    for (QToolButton* button : {C().SpeedButton3, C().SpeedButton8, C().SpeedButton9})
        button->click();
    EXPECT_EQ(dialogs.texts().size(), 3);
    EXPECT_EQ(link.Slots().PendingCount(), 0);
}

TEST_F(KeysWindowTest, ACommandTheLinkRefusesIsReportedWithWhatWasDone) {
    Start({"--keys", "20", "--key-statuses", "A0"});
    // The first erase of the range goes out; the table is full when its reply asks for the next.
    C().SpinEdit7->setValue(5);
    C().SpinEdit8->setValue(9);
    C().SpeedButton12->click();
    FillSlotTable();
    ASSERT_TRUE(WaitUntil([&] { return dialogs.texts().size() == 2; }));
    EXPECT_EQ(dialogs.requests.last().kind, dialogs::MessageKind::Problem);
    const QString stopped = dialogs.texts().last();
    EXPECT_TRUE(stopped.startsWith(
        QStringLiteral("Изтриването на диапазона от №5 до №9 спря преди ключ №6: командата не е "
                       "изпратена, опашката на командите е пълна")))
        << stopped.toStdString();
    EXPECT_TRUE(stopped.endsWith(QStringLiteral("Изтрити са ключовете от №5 до №5.")))
        << stopped.toStdString();

    // The connection went after the guard looked: nothing is sent, and the user is told why.
    TearDown();
    dialogs.clear();
    C().SpeedButton1->click();
    C().SpeedButton8->click();
    ASSERT_TRUE(WaitUntil([&] { return dialogs.texts().size() == 3; }));
    const QString refused = CommandRefusedMessage(
        QStringLiteral("връзката с контролера е прекъсната; свържете се отново с бутона "
                       "„Връзка“"));
    EXPECT_EQ(dialogs.texts(), (QStringList{EraseAllQuestion(), refused, refused}));
    EXPECT_EQ(dialogs.requests.last().kind, dialogs::MessageKind::Problem);
}

TEST_F(KeysWindowTest, ARangeEraseGoesOnAfterTheWindowClosesAndItsNoticeStillComes) {
    Start({"--keys", "30", "--turnaround", "20"});
    window->show();
    C().SpinEdit7->setValue(1);
    C().SpinEdit8->setValue(25);
    // With a turnaround of 20 for each of 25 keys, the range is still under way when the next
    // click closes the window. That click hides the window and leaves the object alive to go on.
    C().SpeedButton12->click();
    C().SpeedButton11->click();
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(WaitForNotice("Диапазон от ключове от №1 до №25 е изтрит!"));
}

TEST_F(KeysWindowTest, ACountAnsweredAfterTheWindowClosedLeavesTheNextOpeningEmpty) {
    Start({"--keys", "300", "--turnaround", "300"});
    window->show();
    C().SpeedButton1->click();
    C().SpeedButton11->click();
    // Opened again, as Execute does it, before the reply to the closed window's count.
    window->Reset();
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return Replies().size() == 1; }));
    // The simulator's log shows that the reply was sent, not that the window has dealt with it.
    // This condition never holds, so the call simply serves events for another 300 ms.
    WaitUntil([] { return false; }, 300);
    EXPECT_TRUE(C().Edit1->text().isEmpty()) << C().Edit1->text().toStdString();

    // A new count must still be shown, so dropping the late reply may not block the ones that
    // follow.
    C().SpeedButton1->click();
    ASSERT_TRUE(WaitUntil([&] { return !C().Edit1->text().isEmpty(); }));
    EXPECT_EQ(C().Edit1->text(), "300");
}

TEST_F(KeysWindowTest, RepliesToAWindowThatIsGoneReachNothing) {
    Start({"--keys", "20", "--turnaround", "200"});
    C().SpeedButton1->click();
    C().SpeedButton8->click();
    // Destroys the window while two commands are unanswered, unlike Reset, which keeps the object.
    // The link lives on in the fixture and still receives both replies.
    window.reset();
    ASSERT_TRUE(WaitUntil([&] { return Replies().size() == 2; }));
    ASSERT_TRUE(WaitUntil([&] { return link.Slots().PendingCount() == 0; }));
    // Time for a notice that might come from a timer after the slots have emptied.
    WaitUntil([] { return false; }, 300);
    EXPECT_FALSE(dialogs.texts().contains(AllErasedNotice()));
}

// Nothing waits for a pending reply: commands placed meanwhile are queued, and each reply tells
// what it confirms.
TEST_F(KeysWindowTest, CommandsPlacedWhileOthersWaitAreQueuedAndEachIsTold) {
    Start({"--keys", "20", "--key-statuses", "A0", "--turnaround", "100"});
    for (const int key : {5, 6}) {
        C().SpinEdit2->setValue(key);
        C().SpeedButton3->click();
    }
    C().SpeedButton1->click();
    ASSERT_TRUE(WaitUntil([&] { return !C().Edit1->text().isEmpty(); }));
    // 20 keys less the two erased: the count was placed last and must also be carried out last.
    EXPECT_EQ(C().Edit1->text(), "18");
    ASSERT_TRUE(WaitForNotice("Ключ № 6 е изтрит!"));
    EXPECT_TRUE(dialogs.texts().contains("Ключ № 5 е изтрит!"));
    // The filter is case sensitive, so it finds the two notices and passes over the questions,
    // which write "ключ" in lower case.
    EXPECT_EQ(dialogs.texts().filter(QStringLiteral("Ключ №")).size(), 2)
        << dialogs.texts().join(u'|').toStdString();
    EXPECT_FALSE(window->Operations().IsRunning());
}

} // namespace
} // namespace zrt::keys::test
