// One exchange after another on a scripted line: the order in which slots are served, what the
// decoder runs, the history of a good and of a failed exchange.
#include "EngineTest.h"

#include <QRegularExpression>
#include <gmock/gmock.h>

namespace zrt::link::test {
namespace {

using ::testing::ElementsAre;

// The bytes ControllerAnswer puts after its echo of command 0x21: three header bytes, the data 21
// 01 and a check byte. Tests compare a reply with it or damage one of its bytes.
const Bytes Reply21 = protocol::BuildReplyFrame(protocol::DefaultAddress, {0x21, 0x01});

QString Hex(const Bytes& bytes) {
    return QString::fromStdString(protocol::BytesToHex(bytes));
}

// The row for 0x21 has to be registered before the command goes out, because an action runs only
// for a code that has a row. Without it, seen would stay empty and the wait would time out.
TEST_F(EngineTest, GoodExchangeWritesSendReceiveReceiveDecode) {
    Connect();
    RegisterRows({0x21});
    std::string seen;
    // Taken after Connect, so the lines written while connecting stay out of the comparison.
    const int from = history.Count();
    ASSERT_EQ(Submit(0x21, [&](const std::string& reply) { seen = reply; }), 0);
    ASSERT_TRUE(WaitUntil([&] { return !seen.empty(); }));

    EXPECT_EQ(seen, protocol::BytesToHex(Reply21));
    EXPECT_EQ(link.ReplyHex(), seen);
    // The action fills seen while its slot is still being processed, so the freed slot needs a
    // wait of its own.
    ASSERT_TRUE(WaitUntil([&] { return AllSlotsFree(); }));
    const QStringList lines = Shapes(history, from);
    ASSERT_GE(lines.size(), 4);
    // The first Receive line holds the three header bytes, the second the whole frame. Both say
    // Count:3 because the length digit of the header is 1 and 2 * 1 + 1 = 3, the number of bytes
    // that follow the header: 21, 01 and the check byte.
    EXPECT_EQ(lines.mid(0, 4),
              QStringList({"SendOut      : T :0:A5A511210084",
                           "Receive       : T :0:" + Hex(Reply21).left(6) + "Count:3",
                           "Receive       : T :0:" + Hex(Reply21) + "Count:3",
                           "Decode        : T :   " + Hex(Reply21)}));
}

// A free slot is filled from the lowest index up, and the thread also serves from the lowest
// index. A later command can therefore overtake an older one that sits in a higher slot.
TEST_F(EngineTest, SlotsServedLowestFirstAndFreedSlotReusedFirst) {
    Connect();
    RegisterRows({0x30, 0x31, 0x32, 0x33});
    // Submit returns a slot index or -1, so -2 can only mean that the action never ran.
    int fourth = -2;
    // All three go in before the thread can take one: it needs the main thread for that.
    EXPECT_EQ(Submit(0x30), 0);
    // When this action runs, slot 0 is already free again and slot 1 is still its own. The new
    // command therefore lands in slot 0, below 0x32 in slot 2.
    EXPECT_EQ(Submit(0x31, [&](const std::string&) { fourth = Submit(0x33); }), 1);
    EXPECT_EQ(Submit(0x32), 2);
    ASSERT_TRUE(WaitUntil([&] { return CommandsWritten().size() == 4; }));

    EXPECT_EQ(fourth, 0);
    // Slot 0 sends 30, slot 1 sends 31, slot 0 is filled again and sends 33, and only then does
    // slot 2 send 32.
    EXPECT_THAT(CommandsWritten(), ElementsAre(0x30, 0x31, 0x33, 0x32));
    EXPECT_EQ(PingsWritten(), 0);
    ASSERT_TRUE(WaitUntil([&] { return AllSlotsFree(); }));
}

// The counterpart of the reuse test: here the new command comes from the action in slot 0 itself.
// That slot is not free until the action returns and slots 1 to 3 are taken, so 0x44 gets slot 4
// and goes last.
TEST_F(EngineTest, ActionSubmittingFromTheDecoderWaitsBehindOlderCommands) {
    Connect();
    RegisterRows({0x40, 0x41, 0x42, 0x43, 0x44});
    int submitted = -2;
    std::vector<int> order;
    // n is captured by value because it is a parameter of note and is gone when the returned
    // action runs; order is shared by reference.
    auto note = [&](int n) { return [&order, n](const std::string&) { order.push_back(n); }; };
    Submit(0x40, [&](const std::string&) {
        order.push_back(0);
        submitted = Submit(0x44, [&](const std::string&) { order.push_back(4); });
    });
    Submit(0x41, note(1));
    Submit(0x42, note(2));
    Submit(0x43, note(3));
    ASSERT_TRUE(WaitUntil([&] { return order.size() == 5; }));

    EXPECT_EQ(submitted, 4);
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 3, 4));
    EXPECT_THAT(CommandsWritten(), ElementsAre(0x40, 0x41, 0x42, 0x43, 0x44));
}

TEST_F(EngineTest, RowUpdateRunsBeforeTheActionAndTheSlotIsFreedAfterIt) {
    Connect();
    std::vector<std::string> steps;
    // The reply arrives as hex text, two digits a byte. Position 6 skips the three header bytes,
    // and the four digits taken are the data bytes 21 01.
    link.Decoder().RegisterRow(0x21, DecoderRow{2, [&](const std::string& reply) {
                                                    steps.push_back("update " + reply.substr(6, 4));
                                                }});
    // Starts as Free, a value the check at the end rejects, so the test cannot pass without the
    // action having read the slot.
    SlotStatus duringAction = SlotStatus::Free;
    const int slot = Submit(0x21, [&](const std::string&) {
        steps.push_back("action");
        duringAction = link.Slots().Slot(0).status;
    });
    ASSERT_EQ(slot, 0);
    ASSERT_TRUE(WaitUntil([&] { return steps.size() == 2 && AllSlotsFree(); }));
    EXPECT_THAT(steps, ElementsAre("update 2101", "action"));
    EXPECT_EQ(duringAction, SlotStatus::Processing);
}

// A reply whose code has no row runs nothing, not even the action given to Submit, yet its slot
// must become free or the table would fill up.
TEST_F(EngineTest, CodeWithoutRowOnlyFreesTheSlot) {
    Connect();
    RegisterRows({0x21});
    bool ran = false;
    Submit(0x77, [&](const std::string&) { ran = true; });
    bool next = false;
    // This command sits in slot 1 behind 0x77 in slot 0. Once its action has run, 0x77 has been
    // dealt with, so a false ran is final and not just early.
    Submit(0x21, [&](const std::string&) { next = true; });
    ASSERT_TRUE(WaitUntil([&] { return next; }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(AllSlotsFree());
}

// ControllerAnswer replies with the command and 01 whatever the payload was, so the 07 and 04 that
// select a row must come from the payload that was sent, not from the reply.
TEST_F(EngineTest, RegisterRowIsRoutedByTheFirstDataByteOnlyFor02AndF2) {
    Connect();
    std::vector<std::string> seen;
    auto mark = [&](std::string name) {
        return DecoderRow{0, [&seen, name](const std::string&) { seen.push_back(name); }};
    };
    ASSERT_TRUE(link.Decoder().RegisterRow(0x02, 0x07, mark("02/07")));
    ASSERT_TRUE(link.Decoder().RegisterRow(0xF2, 0x04, mark("F2/04")));
    ASSERT_TRUE(link.Decoder().RegisterRow(0x57, mark("57")));
    // Only 02/07 is registered, so payload 05 finds no row and leaves no entry in seen.
    Submit(0x02, {}, {0x05});
    Submit(0x02, {}, {0x07});
    Submit(0xF2, {}, {0x04, 0x11, 0x00});
    // 0x57 is not routed by its payload: the plain row runs although the first data byte is 09.
    Submit(0x57, {}, {0x09});
    ASSERT_TRUE(WaitUntil([&] { return CommandsWritten().size() == 4 && AllSlotsFree(); }));
    EXPECT_THAT(seen, ElementsAre("02/07", "F2/04", "57"));
}

TEST_F(EngineTest, ReplyTooShortForItsRowIsUnreadable) {
    Connect();
    bool updated = false;
    bool acted = false;
    // The row wants six data bytes while ControllerAnswer sends two, so the reply is refused
    // before the update or the action can run.
    link.Decoder().RegisterRow(0x09, DecoderRow{6, [&](const std::string&) { updated = true; }});
    Submit(0x09, [&](const std::string&) { acted = true; });
    ASSERT_TRUE(WaitUntil([&] {
        return history.Count() > 0 && history.Line(history.Count() - 1).startsWith("Unreadable");
    }));
    EXPECT_FALSE(updated);
    EXPECT_FALSE(acted);
    const Bytes reply = protocol::BuildReplyFrame(protocol::DefaultAddress, {0x09, 0x01});
    EXPECT_EQ(WithoutStamp(history.Line(history.Count() - 1)),
              "Unreadable   : T :0:" + Hex(reply) + "Wanted:6");
    ASSERT_TRUE(WaitUntil([&] { return AllSlotsFree(); }));
}

// A failed check for each of the four error numbers, with the history it leaves.
struct FailureCase {
    const char* name;
    int errorNumber;
    // Answers the first command in place of ControllerAnswer.
    FakeSerialLine::Responder responder;
    // The whole expected line, with T where the time stamp stood.
    QString clearBuffer;
};

// Works on its own copy and flips the lowest bit, so 00 becomes 01. An index past the end throws
// instead of damaging memory.
Bytes WithByteChanged(Bytes bytes, std::size_t at) {
    bytes.at(at) ^= 0x01;
    return bytes;
}

class FailureTest : public EngineTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, DropsTheCommandWithoutItsActionAndTheLinkGoesOn) {
    const FailureCase& failure = GetParam();
    bool failNext = true;
    Connect(SyncType::Net, [&](const Bytes& frame) {
        if (frame != PingBytes && std::exchange(failNext, false)) {
            return failure.responder(frame);
        }
        return ControllerAnswer(frame);
    });
    RegisterRows({0x21});
    bool dropped = false;
    bool served = false;
    const int from = history.Count();
    Submit(0x21, [&](const std::string&) { dropped = true; });
    Submit(0x21, [&](const std::string&) { served = true; });
    ASSERT_TRUE(WaitUntil([&] { return served; }));

    EXPECT_FALSE(dropped);
    EXPECT_EQ(watch.FailedExchanges(), 1);
    EXPECT_TRUE(watch.identificationTimer);
    const QStringList lines = Shapes(history, from);
    const QString errorPrefix = QStringLiteral("ErrorNumber: %1:").arg(failure.errorNumber);
    const qsizetype errorAt = lines.indexOf(QRegularExpression("^" + errorPrefix + "[0-9A-F]{2}$"));
    ASSERT_GE(errorAt, 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[errorAt + 1].startsWith(QStringLiteral("Read10 ") + errorPrefix));
    EXPECT_EQ(lines[errorAt + 1].size(),
              QStringLiteral("Read10 ").size() + errorPrefix.size() + 20);
    EXPECT_EQ(lines[errorAt + 2], failure.clearBuffer);
    EXPECT_TRUE(lines[errorAt + 3].startsWith("SendOut      : T :1:"))
        << lines[errorAt + 3].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EachCheck, FailureTest,
    ::testing::Values(
        FailureCase{"NoEcho", 1, [](const Bytes&) { return Bytes{}; }, "Clear buffer:NOP"},
        FailureCase{"EchoByteChanged", 2,
                    [](const Bytes& frame) {
                        // Byte 4 of A5A511210084 is the payload 00. It becomes 01, which is the
                        // 0184 at the end of the expected line.
                        return Concat({WithByteChanged(frame, 4), Reply21});
                    },
                    "Clear buffer: T : :0:A5A511210184Count:3"},
        FailureCase{"ReplyAddressNotInverted", 3,
                    [](const Bytes& frame) {
                        // The echo is correct and only the reply is damaged, yet the expected line
                        // still shows the echo.
                        return Concat({frame, WithByteChanged(Reply21, 0)});
                    },
                    "Clear buffer: T : :0:A5A511210084Count:3"},
        FailureCase{"ReplyShorterThanItsHeader", 4,
                    [](const Bytes& frame) {
                        // The length digit 2 announces 2 * 2 + 1 = 5 bytes after the header, but
                        // only 21 01 02 03 follow. The expected line shows just the header 55A52F.
                        return Concat({frame, {0x55, 0xA5, 0x2F, 0x21, 0x01, 0x02, 0x03}});
                    },
                    "Clear buffer: T : :0:55A52FCount:5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, FailureBeforeIdentificationForgetsIt) {
    Connect(SyncType::Net, [](const Bytes&) { return Bytes{}; });
    const int cleared = watch.lost;
    Submit(0x21);
    ASSERT_TRUE(WaitUntil([&] { return watch.FailedExchanges() == 1; }));
    EXPECT_GT(watch.lost, cleared);
    EXPECT_TRUE(watch.identificationTimer);
    EXPECT_TRUE(AllSlotsFree());
}

TEST_F(EngineTest, FailureAfterIdentificationKeepsStateAndFlag) {
    Connect(SyncType::Net, [](const Bytes&) { return Bytes{}; });
    link.SetIdentified();
    const int cleared = watch.lost;
    Submit(0x21);
    ASSERT_TRUE(WaitUntil([&] { return watch.FailedExchanges() == 1; }));
    EXPECT_TRUE(link.LinkEstablished());
    EXPECT_EQ(watch.lost, cleared);
    EXPECT_EQ(link.State(), LinkState::Established);
    EXPECT_TRUE(watch.identificationTimer);
}

} // namespace
} // namespace zrt::link::test
