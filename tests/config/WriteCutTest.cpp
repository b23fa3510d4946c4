// A write that the link cuts short tells the user what it had and had not written. Each write
// chain runs against zrt-sim on a line that goes dead after the k-th write: the message names
// the settings by the window's captions, and the controller's registers agree with it.
#include "LinkedChainFixture.h"
#include "RecordedDialogs.h"
#include "config/core/ClockChain.h"
#include "config/core/FunctionsChain.h"
#include "config/core/MaintenanceChain.h"
#include "config/core/ParametersChain.h"
#include "keys/core/KeyOperations.h"

#include <QDate>
#include <QTime>
#include <QWidget>

namespace zrt::config::test {
namespace {

// Eight labels, so that the position index 2 used in the write and the 03 in the start registers
// both lie within the list.
QStringList KeyPositions() {
    QStringList items;
    for (int position = 1; position <= 8; ++position)
        items << QStringLiteral("Поз.%1").arg(position);
    return items;
}

// The cast is not checked at run time: the make and write functions of one case must agree on the
// chain's type.
template <typename Chain> Chain& As(WindowChain& chain) {
    return static_cast<Chain&>(chain);
}

// These captions end up in the expected messages and are compared exactly, down to the double
// space in DoorOpen. A caption changed in a chain has to be changed here as well.
const QString Functions0 = QStringLiteral("Програмируеми Функции 0-7");
const QString Functions8 = QStringLiteral("Програмируеми Функции 8-15");
const QString Functions16 = QStringLiteral("Програмируеми Функции 16-23");
const QString DoorOpen = QStringLiteral("Максимално време за  отворена врата (5-1250 сек.)");
const QString Buzzer = QStringLiteral("Време за свирене на Зумера (1 - 250 сек.)");
const QString Unlock = QStringLiteral("Бутон Отключване");
const QString KeyPosition = QStringLiteral("Позиция на ключовете");
const QString Relock = QStringLiteral("Време за презаключване (1-250 сек.)");
const QString EventsLow = QStringLiteral("Събития за Памет: Събитие 01 - 08");
const QString EventsHigh = QStringLiteral("Събития за Памет: Събитие 09 - 16");

// One row of the table: how to start the simulator, how to build and drive one kind of chain, and
// what must be reported and stored after the cut. The test body knows nothing of the chain's type.
struct CutCase {
    const char* name;
    // The registers at start, and how many writes the controller answers before the line dies.
    QStringList simArguments;
    std::function<std::unique_ptr<WindowChain>(link::CommLink&, LinkGuard)> make;
    // Changes what the window shows and presses the write button.
    std::function<void(WindowChain&)> write;
    // Writes that run whole before the one that is cut.
    int writesBefore;
    // Three lists in this order: settings whose write was confirmed, the one sent without an
    // answer, and those that never went out.
    WriteCut expected;
    // What the controller holds once the write is cut: the written registers changed, the rest
    // as they were.
    QMap<QString, int> registersAfter;
};

// GoogleTest finds this function by the parameter's type and prints the case's name in its reports
// instead of the raw bytes of the struct.
void PrintTo(const CutCase& cutCase, std::ostream* out) {
    *out << cutCase.name;
}

// The chain has to be opened with its positions before it is used, since no window does it here.
// The guard is moved because the function owns its copy.
std::unique_ptr<WindowChain> MakeParameters(link::CommLink& link, LinkGuard guard) {
    auto chain = std::make_unique<ParametersChain>(link, std::move(guard));
    chain->Open(KeyPositions(), 0);
    return chain;
}

// Every entry changed, each to a value that its register shows apart from the start value.
void WriteParameters(WindowChain& chain) {
    // No read comes first, so every value of the write is set here. In registers, 20 s is 04, 15 s
    // is 0F, the unlock button A5, the position 02, 5 s is 05. Events count from zero: 0 is the
    // lowest bit of 0C, and 8 is event 09, the lowest bit of 0D.
    auto& parameters = As<ParametersChain>(chain);
    parameters.SetDoorOpenTime(QStringLiteral("20"));
    parameters.SetBuzzerTime(QStringLiteral("15"));
    parameters.SetUnlockButton(true);
    parameters.SetKeyPosition(2);
    parameters.SetRelockTime(QStringLiteral("5"));
    parameters.SetEvent(0, true);
    parameters.SetEvent(8, true);
    parameters.Write();
}

// Each start value differs from the one WriteParameters sends, for example 0C against 04 for
// register 07, so a register tells by itself whether its write arrived.
const QStringList ParametersAtStart{
    "--register", "07=0C", "--register", "08=05", "--register", "09=00", "--register", "01=03",
    "--register", "0A=14", "--register", "0C=00", "--register", "0D=00"};

// The number after --silent-after-writes decides the split. With 3, the parameters chain gets 07,
// 08 and 09 confirmed, 01 is sent without an answer and still holds 03, and 0A, 0C and 0D are
// never sent. With 1, the functions chain has 02 confirmed, 03 unconfirmed and 04 unsent.
const CutCase Cases[] = {
    {"Functions",
     {"--register", "02=00", "--register", "03=00", "--register", "04=00", "--silent-after-writes",
      "1"},
     [](link::CommLink& link, LinkGuard guard) {
         return std::make_unique<FunctionsChain>(link, std::move(guard));
     },
     [](WindowChain& chain) {
         auto& functions = As<FunctionsChain>(chain);
         // One function from each of the three registers is flipped, so each register has
         // something to write. Flipping, not setting, makes the second press of the test a change
         // again.
         for (const int n : {0, 8, 16})
             functions.SetFunction(n, !functions.Function(n));
         functions.Write();
     },
     0,
     {{Functions0}, {Functions8}, {Functions16}},
     {{"02", 0x01}, {"03", 0x00}, {"04", 0x00}}},
    {"Parameters",
     ParametersAtStart + QStringList{"--silent-after-writes", "3"},
     MakeParameters,
     WriteParameters,
     0,
     {{DoorOpen, Buzzer, Unlock}, {KeyPosition}, {Relock, EventsLow, EventsHigh}},
     {{"07", 0x04}, {"08", 0x0F}, {"09", 0xA5}, {"01", 0x03}, {"0A", 0x14}, {"0C", 0x00}}},
    {"Maintenance",
     {"--register", "04=05", "--silent-after-writes", "1"},
     [](link::CommLink& link, LinkGuard guard) {
         return std::make_unique<MaintenanceChain>(link, std::move(guard));
     },
     // The write before is the clearing of errors, which reads nothing after it; the battery
     // change that the dead line cuts would read the dates again.
     [](WindowChain& chain) {
         auto& maintenance = As<MaintenanceChain>(chain);
         // The counter is zero only before the first write, so the first call clears the errors
         // and uses up the one answered write. The battery change is expected among the unwritten
         // settings, not the unconfirmed: the cut comes before its write goes out.
         maintenance.RequestService(maintenance.WriteCounter() == 0 ? ClearErrorsFlag
                                                                    : BatteryChangedFlag);
     },
     1,
     {{}, {}, {QStringLiteral("Сменен Акумулатор")}},
     {}},
    {"Clock",
     {"--silent-after-writes", "1"},
     [](link::CommLink& link, LinkGuard guard) {
         return std::make_unique<ClockChain>(link, std::move(guard));
     },
     [](WindowChain& chain) {
         // The first call takes the one answered write and the second goes unanswered. Repeating
         // the same date and time is enough, as the clock is sent without asking whether it
         // changed.
         As<ClockChain>(chain).Write({QDate(2026, 3, 14), QTime(9, 26, 53)});
     },
     1,
     {{}, {QStringLiteral("Дата/Час Контролер")}, {}},
     {}},
};

// Holds what every cut needs: a window to own the messages, the chain under test, and dialogs that
// keep the order of events, which the base fixture's recorder is not used for here.
class WriteCutFixture : public LinkedChainFixture {
protected:
    // The chain stays alive while the base fixture is taken down and is destroyed right after,
    // with the recorded dialogs still in place. Left to the destructors it would go after them,
    // since it is declared before them.
    void TearDown() override {
        LinkedChainFixture::TearDown();
        chain.reset();
    }

    // At least this many, not exactly: a surplus message must not make the wait fail. The exact
    // number is checked by the tests after Settle().
    bool WaitForProblems(int count) {
        return WaitUntil([&] { return recorded.problems.size() >= count; });
    }
    // Longer than the link takes to give up on a command: a later message would be here.
    static void Settle() {
        // The condition is never true, so the event loop runs for the full time and late messages
        // can still arrive; the false result is expected and dropped.
        WaitUntil([] { return false; }, 2500);
    }
    // The wait dialog of the run, if it had one, closed before the message.
    ::testing::AssertionResult WaitClosedBefore(const QString& message) const {
        if (recorded.IsWaitShown())
            return ::testing::AssertionFailure() << "the wait dialog is still up";
        // Searches backwards from the message for the last opening and the last closing. With
        // wait, wait closed, message the indexes are 0, 1, 2 and the check passes; with wait,
        // message, wait closed no closing is found before the message, and -1 is below 0. List
        // items match whole, so "wait" does not find "wait closed".
        const QStringList& events = recorded.events;
        const auto shown = events.indexOf(message);
        const auto opened = events.lastIndexOf(QStringLiteral("wait"), shown);
        if (opened >= 0 && events.lastIndexOf(QStringLiteral("wait closed"), shown) < opened)
            return ::testing::AssertionFailure()
                   << "closed after the message: " << events.join(u'|').toStdString();
        return ::testing::AssertionSuccess();
    }

    QWidget window;
    std::unique_ptr<WindowChain> chain;
    RecordedDialogs recorded;
    // Puts the recorder in place of the current dialogs for as long as this member lives. It must
    // stay declared after the recorder, so that it is destroyed before it.
    dialogs::ScopedDialogs scopedRecorded{recorded};
};

class WriteCutTest : public WriteCutFixture, public ::testing::WithParamInterface<CutCase> {};

TEST_P(WriteCutTest, TellsWhatWasAndWasNotWrittenOnceAndTheNextWriteRuns) {
    const CutCase& cut = GetParam();
    ConnectToProgram(cut.simArguments);
    chain = cut.make(link, linkEstablished);
    chain->Attach(&window);
    // The maintenance and clock cases first use up their one answered write here. Each write must
    // end before the next starts, and none may have reported a problem, or the message counted
    // later would not belong to the cut.
    for (int run = 0; run < cut.writesBefore; ++run) {
        cut.write(*chain);
        ASSERT_TRUE(WaitUntil([&] { return !chain->IsRunning(); }));
    }
    ASSERT_TRUE(recorded.problems.isEmpty()) << recorded.problems.join(u'|').toStdString();

    cut.write(*chain);
    // The write only starts in the call; its answers are handled once the event loop runs, so the
    // chain must still be busy here.
    ASSERT_TRUE(chain->IsRunning());
    ASSERT_TRUE(WaitForProblems(1));
    Settle();

    const QString message = WriteCutMessage(cut.expected);
    // The comparison comes after Settle(), so a second message for the same cut, say one for each
    // unsent register, would show up in the list.
    EXPECT_EQ(recorded.problems, QStringList{message}) << "one message, and only one";
    EXPECT_EQ(recorded.problemOwners.value(0), &window);
    ASSERT_TRUE(chain->CutWrite());
    // The chain keeps the lists behind the message as well. The assertion before makes sure there
    // is a value to look into.
    EXPECT_EQ(*chain->CutWrite(), cut.expected);
    EXPECT_TRUE(WaitClosedBefore(message));
    EXPECT_FALSE(chain->IsRunning());
    const QMap<QString, int> registers = Registers();
    // A register missing from the snapshot reads as -1 and fails; with the map's usual default of
    // 0 it would pass for those expected to be 00.
    for (auto expected = cut.registersAfter.begin(); expected != cut.registersAfter.end();
         ++expected)
        EXPECT_EQ(registers.value(expected.key(), -1), expected.value())
            << "register " << expected.key().toStdString();

    // The next press of the button writes again: on the dead line it is cut again, and said so.
    const int sent = SentCommands().size();
    cut.write(*chain);
    ASSERT_TRUE(WaitForProblems(2));
    // The second press must really send something and not just repeat the old message. Only the
    // opening words are compared after that, because on a line dead from the start the lists
    // differ from those of the first cut.
    EXPECT_GT(SentCommands().size(), sent);
    EXPECT_TRUE(recorded.problems.constLast().startsWith(
        QStringLiteral("Записът в Устройството е прекъснат!")))
        << recorded.problems.constLast().toStdString();
    EXPECT_FALSE(recorded.IsWaitShown());
}

INSTANTIATE_TEST_SUITE_P(EveryWriteChain, WriteCutTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WriteCutFixture, AWriteCutAfterItsWindowClosedIsToldOverTheScreen) {
    ConnectToProgram(ParametersAtStart + QStringList{"--silent-after-writes", "1"});
    chain = MakeParameters(link, linkEstablished);
    chain->Attach(&window);
    WriteParameters(*chain);
    // Detaching takes the window away but does not stop a write: the first register is still
    // confirmed and the second goes unanswered. With no window left, the message has no owner.
    chain->Detach();
    ASSERT_TRUE(WaitForProblems(1));
    Settle();

    const WriteCut expected{
        {DoorOpen}, {Buzzer}, {Unlock, KeyPosition, Relock, EventsLow, EventsHigh}};
    EXPECT_EQ(recorded.problems, QStringList{WriteCutMessage(expected)});
    EXPECT_EQ(recorded.problemOwners.value(0), nullptr);
    EXPECT_FALSE(recorded.IsWaitShown());
    EXPECT_FALSE(chain->IsRunning());
}

TEST_F(WriteCutFixture, ALinkClosedInTheMiddleOfAWriteTellsWhereItStopped) {
    ConnectToProgram(ParametersAtStart);
    chain = MakeParameters(link, linkEstablished);
    chain->Attach(&window);
    WriteParameters(*chain);
    // The line itself is healthy here; the link is closed right after the write starts. How far
    // the write gets depends on timing, so the checks below hold for any stopping point instead of
    // naming fixed lists.
    link.RequestTermination();
    ASSERT_TRUE(WaitForProblems(1));
    Settle();

    ASSERT_EQ(recorded.problems.size(), 1);
    ASSERT_TRUE(chain->CutWrite());
    const WriteCut& cut = *chain->CutWrite();
    // The three lists put together must give the chain's full list of settings: nothing lost,
    // nothing named twice, nothing out of order.
    EXPECT_EQ(cut.written + cut.unconfirmed + cut.notWritten, ParametersChain::WriteSettings())
        << "every setting named once, in the order of the write";
    // The next register is sent only after the last is confirmed, so at most one write can be
    // waiting for its answer when the link goes.
    EXPECT_EQ(cut.unconfirmed.size(), 1);
    EXPECT_EQ(recorded.problems.constFirst(), WriteCutMessage(cut));
    EXPECT_TRUE(WaitClosedBefore(recorded.problems.constFirst()));
    EXPECT_FALSE(chain->IsRunning());
}

// The keys window's side of its operations: only the notices matter here.
class KeyNotices final : public keys::KeyOperationsListener {
public:
    void KeyCountRead(const keys::KeyCounts&) override {}
    void KeyStatusRead(std::uint8_t, std::uint8_t) override {}
    void PresentedKeyRead(const keys::KeyPosition&) override {}
    // Collected so that the test can show that a range cut short is not also announced as done.
    void NoticeDue(const QString& notice) override { notices << notice; }

    QStringList notices;
};

TEST_F(WriteCutFixture, AKeyRangeEraseCutShortSaysWhichKeysItErasedAndAKeyWriteNamesItsButton) {
    ConnectToProgram({"--silent-after-writes", "3"});
    KeyNotices listener;
    // Declared after the listener it reports to, so it is destroyed first.
    keys::KeyOperations operations(link, linkEstablished, listener);
    operations.Attach(&window);
    // Keys 1 to 3 are confirmed, the erase of key 4 gets no answer, and 5 and 6 are never sent.
    // The message therefore names 4 as the point of the break and 1 to 3 as erased.
    ASSERT_TRUE(operations.EraseRange(1, 6));
    ASSERT_TRUE(WaitForProblems(1));
    Settle();
    EXPECT_EQ(recorded.problems,
              QStringList{QStringLiteral(
                  "Изтриването на диапазона от №1 до №6 е прекъснато при ключ №4: контролерът не "
                  "потвърди изтриването му. Изтрити са ключовете от №1 до №3. Проверете връзката "
                  "и изтрийте останалите отново.")});
    EXPECT_EQ(recorded.problemOwners.value(0), &window);
    EXPECT_TRUE(listener.notices.isEmpty()) << "no notice of a range erased whole";
    EXPECT_FALSE(operations.IsRunning());

    // The line is still dead, so this single erase is cut at once. It has the general form of
    // message, with the button's caption as the one unconfirmed setting.
    ASSERT_TRUE(operations.EraseKey(9));
    ASSERT_TRUE(WaitForProblems(2));
    Settle();
    EXPECT_EQ(recorded.problems.constLast(), WriteCutMessage({{}, {keys::EraseCaption(9)}, {}}));
    EXPECT_EQ(recorded.problems.size(), 2);
}

TEST(WriteCutMessage, NamesTheWrittenTheUnconfirmedAndTheUnwrittenAndWhatToDo) {
    // Items are joined by commas within a line, and the lines follow the order of the three lists,
    // framed by the heading and the advice.
    EXPECT_EQ(WriteCutMessage({{QStringLiteral("А"), QStringLiteral("Б")},
                               {QStringLiteral("В")},
                               {QStringLiteral("Г"), QStringLiteral("Д")}}),
              QStringLiteral("Записът в Устройството е прекъснат!\n"
                             "Записани: А, Б.\n"
                             "Без потвърждение: В.\n"
                             "Незаписани: Г, Д.\n"
                             "Проверете връзката и запишете отново."));
    EXPECT_EQ(WriteCutLines({{}, {}, {QStringLiteral("Г")}}),
              QStringList{QStringLiteral("Незаписани: Г.")})
        << "an empty list has no line";
}

} // namespace
} // namespace zrt::config::test
