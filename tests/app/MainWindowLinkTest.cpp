// The main window against the real simulator on a pseudo-terminal: connecting, identifying,
// applying the model record, failing ports, a silent controller, the ping notice, and a change
// of port while connected.
#include "MainWindowFixture.h"
#include "SimProcess.h"
#include "platform/PosixSerialPort.h"

#include <QAccessible>
#include <QTest>

namespace zrt::app::test {
namespace {

// Panel texts are compared whole, so these must match the window's wording exactly, including the
// line breaks in the ping notice.
const QString Established = QStringLiteral("Връзка изградена");
const QString NoConnection = QStringLiteral("Няма връзка");
const QString NotAnswering = QStringLiteral("Не отговаря");
const QString PingNotice = QStringLiteral("\n\r\n\r\n\rУСПЕШЕН PING!");

class MainWindowLinkTest : public MainWindowFixture {
protected:
    // Starts the simulator and the window with the simulator's line chosen, and connects.
    void ConnectTo(testsim::SimProcess& sim) {
        // The ASSERT macros return from the enclosing function, which therefore has to be void. A
        // failure here leaves only this helper, not the test that called it.
        ASSERT_TRUE(sim.IsReady()) << sim.ErrorText().toStdString();
        Start(sim.LinkPath());
        ASSERT_EQ(form->SelectedPort(), sim.LinkPath());
        ClickConnect();
    }

    // Closing finishes in the event loop, after the panel has shown its closing text. Both the
    // link and the panel are awaited, since either alone could be seen before the other has
    // changed.
    bool WaitForClose() {
        return WaitUntil([&] { return !link.IsConnected() && LinkPanel() == NoConnection; });
    }
};

TEST_F(MainWindowLinkTest, ConnectIdentifiesTheControllerAndAppliesItsModelOnce) {
    testsim::SimProcess sim(
        {"--model", "A100-0100", "--date", "2007-12-05", "--qc", "99", "--no-pacing"});
    ConnectTo(sim);
    ASSERT_TRUE(WaitForLinkPanel(Established)) << LinkPanel().toStdString();

    EXPECT_EQ(Controls().Panel9->text(), "2007-12-05");
    EXPECT_EQ(Controls().Panel10->text(), "99");
    // The model may arrive after the link already counts as established, so it is awaited, while
    // the date and the number are expected at once.
    ASSERT_TRUE(WaitUntil([&] { return !Controls().Panel6->text().isEmpty(); }));
    EXPECT_EQ(Controls().Panel6->text(), "A100");
    EXPECT_EQ(Controls().Panel7->text(), "0100");
    EXPECT_TRUE(form->LinkEstablished());
    EXPECT_TRUE(Controls().SpeedButton1->isChecked());
    EXPECT_TRUE(Controls().SpeedButton1->isEnabled());
    EXPECT_EQ(Controls().Label8->text(), "Net") << "the connect-time detection found a silent line";

    const QString applied = QStringLiteral("Зареден е профил за модел A100-0100!");
    ASSERT_TRUE(WaitUntil([&] { return CountRequests(applied) == 1; }));
    EXPECT_EQ(settings->Active().ModelName, "A100-0100");
    EXPECT_TRUE(settings->Active().Timer);
    EXPECT_TRUE(link.ProfileApplied());

    // Identified: the step stops repeating, and the record is not applied again.
    ASSERT_TRUE(WaitUntil([&] { return !Controls().Timer1->isActive(); }, 3000));
    // The history keeps every written frame, so an unchanged count after pumping shows that no
    // further date question went out.
    const int sentDates = CountSent(0x21);
    Pump(1500);
    EXPECT_EQ(CountSent(0x21), sentDates);
    EXPECT_EQ(CountRequests(applied), 1);

    // The button is a toggle: the same click that connected now disconnects. It comes up at once,
    // but the panels are checked only after the close has finished.
    ClickConnect();
    EXPECT_FALSE(Controls().SpeedButton1->isChecked());
    ASSERT_TRUE(WaitForClose());
    EXPECT_TRUE(Controls().SpeedButton1->isEnabled());
    EXPECT_FALSE(form->LinkEstablished());
    EXPECT_TRUE(Controls().Panel9->text().isEmpty());
    EXPECT_TRUE(Controls().Panel6->text().isEmpty());
}

// Assistive tools act on the accessible interface and send no mouse events, so the toggle action
// has to reach the same connect and disconnect path as a click.
TEST_F(MainWindowLinkTest, AScreenReadersToggleConnectsAndDisconnectsLikeAClick) {
    testsim::SimProcess sim({"--no-pacing"});
    ASSERT_TRUE(sim.IsReady()) << sim.ErrorText().toStdString();
    Start(sim.LinkPath());
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Controls().SpeedButton1);
    ASSERT_NE(button, nullptr);
    QAccessibleActionInterface* actions = button->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QString toggle = QAccessibleActionInterface::toggleAction();

    actions->doAction(toggle);
    ASSERT_TRUE(WaitForLinkPanel(Established)) << LinkPanel().toStdString();
    EXPECT_TRUE(Controls().SpeedButton1->isChecked());
    // The second toggle has to wait for this, because a disabled button does not react to the
    // action.
    ASSERT_TRUE(WaitUntil([&] { return Controls().SpeedButton1->isEnabled(); }));

    actions->doAction(toggle);
    ASSERT_TRUE(WaitForClose());
    EXPECT_FALSE(Controls().SpeedButton1->isChecked());
    EXPECT_TRUE(Controls().SpeedButton1->isEnabled());
}

TEST_F(MainWindowLinkTest, APortTheSystemRefusesGivesAnErrorAndTheButtonComesUp) {
    testsim::SimProcess sim;
    ASSERT_TRUE(sim.IsReady()) << sim.ErrorText().toStdString();
    // Another program holds the simulator's line.
    platform::PosixSerialPort otherProgram;
    // The port object lives to the end of the test, so the line stays held through both attempts
    // on it.
    ASSERT_TRUE(otherProgram.open(sim.LinkPath().toStdString(), platform::ControllerLine));

    struct Refusal {
        QString port;
        const char* reasonPart;
    };
    Start();
    // Two different refusals: a path that does not exist inside the temporary folder, and the
    // simulator's line while the other port object holds it.
    for (const Refusal& refusal :
         {Refusal{folder.filePath(QStringLiteral("no-such-tty")), "не съществува"},
          Refusal{sim.LinkPath(), "се използва от друга програма"}}) {
        SCOPED_TRACE(refusal.port.toStdString());
        Controls().ComboBox1->setEditText(refusal.port);
        // A failed port may be tried again and fails the same way.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Cleared for each attempt, so that the comparison below proves exactly one message
            // per click and not a leftover from the one before.
            dialogs.clear();
            ClickConnect();
            // Checked with no waiting: a refused port is reported before the click returns.
            EXPECT_EQ(LinkPanel(), "Грешка!");
            EXPECT_FALSE(Controls().SpeedButton1->isChecked());
            EXPECT_TRUE(Controls().SpeedButton1->isEnabled());
            EXPECT_FALSE(link.IsConnected());
            EXPECT_FALSE(form->LinkEstablished());
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral("Грешка при отваряне на ComPort: ") +
                                  refusal.port + "!"});
        }
        // Why the port failed reaches the user through the panel's tooltip and the history.
        const QString reason = Controls().Panel4->toolTip();
        EXPECT_TRUE(reason.contains(QString::fromUtf8(refusal.reasonPart))) << reason.toStdString();
        // The count is tested first because back() on an empty list is not allowed.
        EXPECT_TRUE(history.Count() > 0 && history.Lines().back().endsWith(reason));
    }
}

TEST_F(MainWindowLinkTest, ASilentControllerIsAskedAgainWithoutStaleQuestions) {
    testsim::SimProcess sim({"--fault", "silence"});
    ConnectTo(sim);
    // Each question takes longer to fail than the step's second: a step asks again only when the
    // last question was dropped, so the table never holds more than one of each.
    int mostQueued = 0;
    // The condition also takes the measurement: it runs on each poll, about every 10 ms, and keeps
    // the highest number of waiting frames seen for either command. The limit is 30 seconds
    // instead of the usual 15 because several questions have to time out in turn.
    ASSERT_TRUE(WaitUntil(
        [&] {
            mostQueued = std::max({mostQueued, CountPending(0x21), CountPending(0x20)});
            return link.IsConnected() && CountSent(0x21) >= 3 && CountSent(0x20) >= 2;
        },
        30000))
        << CountSent(0x21) << " " << CountSent(0x20);
    // Exactly one, not at most one: a zero would mean that the polls never saw a question waiting,
    // and then the test would prove nothing about the queue.
    EXPECT_EQ(mostQueued, 1);
    EXPECT_EQ(LinkPanel(), NotAnswering);
    EXPECT_TRUE(Controls().Panel9->text().isEmpty());
    EXPECT_FALSE(form->LinkEstablished());
}

// The first four answers are suppressed. If the two identification questions take turns, that uses
// up two of each, so the third date question is the first to get an answer, which gives the limit
// of three.
TEST_F(MainWindowLinkTest, AControllerThatComesBackIsIdentifiedAtOnce) {
    testsim::SimProcess sim({"--fault", "silence@1", "--fault", "silence@2", "--fault", "silence@3",
                             "--fault", "silence@4"});
    ConnectTo(sim);
    ASSERT_TRUE(WaitForLinkPanel(Established)) << LinkPanel().toStdString();
    // Four questions went unanswered; the next date question was the one answered.
    EXPECT_LE(CountSent(0x21), 3);
}

TEST_F(MainWindowLinkTest, ThePingNoticeIsShownOnceForTheUsersPing) {
    // Set before connecting, so that the link runs with it from the start. The 1500 ms pumped at
    // the end span five of these 300 ms periods.
    link.SetTimings({std::chrono::milliseconds(300)});
    testsim::SimProcess sim({"--no-pacing"});
    ConnectTo(sim);
    ASSERT_TRUE(WaitForLinkPanel(Established));
    Controls().SpeedButton7->click();
    // The flag marks a ping as the user's own. It is set by the click and cleared by the time the
    // notice has been shown, which is how later pings stay quiet.
    EXPECT_TRUE(form->UserPing());
    ASSERT_TRUE(WaitUntil([&] { return CountRequests(PingNotice) == 1; }));
    EXPECT_FALSE(form->UserPing());
    // The wait above has found one such request, so the search cannot end at end() and the result
    // may be dereferenced.
    const auto notice =
        std::find_if(dialogs.requests.begin(), dialogs.requests.end(),
                     [](const auto& request) { return request.text == PingNotice; });
    EXPECT_EQ(notice->kind, dialogs::MessageKind::Notice);

    // The watchdog keeps pinging; those pings show nothing.
    Pump(1500);
    EXPECT_EQ(CountRequests(PingNotice), 1);
    EXPECT_EQ(LinkPanel(), Established);
}

TEST_F(MainWindowLinkTest, AVanishedLineEndsTheConnectionAndSaysWhy) {
    testsim::SimProcess sim({"--sync", "ibutton", "--no-pacing"});
    ConnectTo(sim);
    ASSERT_TRUE(WaitForLinkPanel(Established)) << LinkPanel().toStdString();
    // Ending the simulator takes the pseudo-terminal away under an open connection. Nobody clicks
    // the button here, so it has to come up by itself.
    sim.Stop();
    ASSERT_TRUE(WaitForClose());
    EXPECT_FALSE(Controls().SpeedButton1->isChecked());
    EXPECT_TRUE(Controls().SpeedButton1->isEnabled());
    EXPECT_FALSE(Controls().Panel4->toolTip().isEmpty()) << "the user learns why the link ended";
}

TEST_F(MainWindowLinkTest, ChoosingAnotherPortWhileConnectedDisconnects) {
    testsim::SimProcess sim({"--no-pacing"});
    ConnectTo(sim);
    ASSERT_TRUE(WaitForLinkPanel(Established));

    QComboBox* ports = Controls().ComboBox1;
    // The entry carries the port name as its data as well as its text. It is added after
    // connecting, so the selection stays on the simulator's line until the key press.
    ports->addItem(QStringLiteral("ttyOther"), QStringLiteral("ttyOther"));
    // The simulator's line is the last but one entry; the arrow key chooses the next one.
    QTest::keyClick(ports, Qt::Key_Down);
    ASSERT_EQ(form->SelectedPort(), QStringLiteral("ttyOther"));
    // Seen before the event loop runs again: the choice itself starts the close, and the rest
    // follows in WaitForClose.
    EXPECT_EQ(LinkPanel(), "Затваряне на връзката");
    EXPECT_FALSE(Controls().SpeedButton1->isChecked());
    ASSERT_TRUE(WaitForClose());
    EXPECT_TRUE(Controls().SpeedButton1->isEnabled());

    // It does not reconnect by itself.
    Pump(1000);
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(LinkPanel(), NoConnection);
}

TEST_F(MainWindowLinkTest, TypingAPathWhileConnectedKeepsTheLinkUntilEnter) {
    testsim::SimProcess sim({"--no-pacing"});
    ConnectTo(sim);
    ASSERT_TRUE(WaitForLinkPanel(Established));

    QComboBox* ports = Controls().ComboBox1;
    const QString typed = QStringLiteral("/dev/ttyUSB7");
    // Selects the whole text, so that the first typed character replaces the simulator's path
    // instead of being added to it.
    QTest::keyClick(ports, Qt::Key_A, Qt::ControlModifier);
    // One character at a time, with the event loop run after each, so that a reaction to any
    // partial path such as "/dev/t" would show up here as a lost link.
    for (const QChar character : typed) {
        QTest::keyClicks(ports, QString(character));
        Pump(20);
        ASSERT_TRUE(link.IsConnected()) << "after typing " << ports->currentText().toStdString();
        ASSERT_EQ(LinkPanel(), Established);
        ASSERT_TRUE(Controls().SpeedButton1->isChecked());
    }
    // The selected port already follows the text, although the link is still open on the old line.
    // Only Enter turns the edit into a change of port.
    ASSERT_EQ(form->SelectedPort(), typed);

    QTest::keyClick(ports, Qt::Key_Return);
    EXPECT_EQ(LinkPanel(), "Затваряне на връзката");
    EXPECT_FALSE(Controls().SpeedButton1->isChecked());
    ASSERT_TRUE(WaitForClose());
    EXPECT_EQ(form->SelectedPort(), typed) << "the next connect opens the typed path";
}

} // namespace
} // namespace zrt::app::test
