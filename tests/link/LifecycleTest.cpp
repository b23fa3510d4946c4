// Connecting, refusing commands, disconnecting and losing the device.
#include "EngineTest.h"

namespace zrt::link::test {
namespace {

using namespace std::chrono_literals;

// Takes a link through connecting, refusing commands, closing and losing its device, over a fake
// line. Submit() returns the row a command was given, or -1 when it is refused, with the reason as
// a new history line. RequestTermination() is only a request, so the tests wait for IsConnected()
// to turn false before they look at the results. What the link reported is read from watch, and
// what it logged from the history; LastLine() gives the newest line with its stamp made neutral,
// or an empty string if there is none.
QString LastLine(const CommHistory& history) {
    return history.Count() == 0 ? QString() : WithoutStamp(history.Line(history.Count() - 1));
}

TEST_F(EngineTest, ConnectRunsInitialiseThenConnected) {
    // Set before connecting to show that it does not carry over: LinkEstablished() must be false
    // afterwards.
    link.SetIdentified();
    Connect();
    EXPECT_EQ(WithoutStamp(history.Line(0)), "Receive       : T :INitObjects");
    EXPECT_FALSE(link.LinkEstablished());
    EXPECT_EQ(link.State(), LinkState::NotAnswering);
    EXPECT_EQ(watch.connected, 1);
}

TEST_F(EngineTest, IdentificationStepSubmitsFromTheConnectedHandOff) {
    RegisterRows({0x20, 0x21});
    watch.onConnected = [&] {
        Submit(0x21);
        Submit(0x20);
        link.RequestPing();
    };
    Connect();
    ASSERT_TRUE(WaitUntil([&] { return PingsWritten() == 1; }));
    // The commands go out in the order of submission, not of their values.
    EXPECT_EQ(CommandsWritten(), (std::vector<std::uint8_t>{0x21, 0x20}));
}

TEST_F(EngineTest, SubmitWithoutConnectionIsRefused) {
    EXPECT_EQ(Submit(0x21), -1);
    EXPECT_EQ(LastLine(history), "Refused      : T :-1:A5A511210084 :няма връзка");
}

TEST_F(EngineTest, FrameLongerThanTheTransmitBufferIsRefused) {
    Connect();
    link.Decoder().RegisterRow(0x21, DecoderRow{});
    const int lines = history.Count();
    // 4 bytes of address, header and sum around the command and its payload.
    EXPECT_EQ(Submit(0x21, {}, Bytes(996, 0x00)), -1);
    EXPECT_EQ(history.Count(), lines + 1);
    EXPECT_TRUE(LastLine(history).endsWith(" :кадърът е по-дълъг от 1000 байта"));
    // 995 bytes of payload make 4 + 1 + 995 = 1000, which just fits; the 996 above made 1001.
    // Getting row 0 also shows that the refused command took none.
    EXPECT_EQ(Submit(0x21, {}, Bytes(995, 0x00)), 0);
}

TEST_F(EngineTest, FullTableRefusesWithoutChangingAnyRow) {
    Connect();
    for (int slot = 0; slot < CommandSlots::Count; ++slot) {
        // Each command carries its row number as payload, so the last loop can tell whether a
        // frame was overwritten.
        ASSERT_EQ(Submit(0x21, {}, {static_cast<std::uint8_t>(slot)}), slot);
    }
    EXPECT_EQ(Submit(0x22), -1);
    EXPECT_TRUE(LastLine(history).endsWith(" :няма свободен ред в таблицата"));
    for (int slot = 0; slot < CommandSlots::Count; ++slot) {
        ASSERT_EQ(link.Slots().Slot(slot).status, SlotStatus::Pending);
        // Offset 4 is the first payload byte, after two bytes of address, the header and the
        // command.
        ASSERT_EQ(link.Slots().Slot(slot).frame.at(4), static_cast<std::uint8_t>(slot));
    }
}

TEST_F(EngineTest, DisconnectRunsTheCloseStepAndAllowsANewConnection) {
    Connect();
    link.SetIdentified();
    // Set by hand, so that the false expected later comes from the close step and is not just the
    // starting value.
    watch.identificationTimer = true;
    link.SetLinkState(LinkState::Closing);
    link.RequestTermination();
    ASSERT_TRUE(WaitUntil([&] { return !link.IsConnected(); }));

    EXPECT_EQ(watch.closed, 1);
    EXPECT_TRUE(watch.lostReason.isEmpty()) << "a disconnect is no lost device";
    EXPECT_EQ(LastLine(history), "Close       : T :");
    EXPECT_EQ(link.State(), LinkState::NoConnection);
    EXPECT_FALSE(link.LinkEstablished());
    EXPECT_FALSE(watch.identificationTimer);
    EXPECT_EQ(Submit(0x21), -1);

    // The same object connects again, so nothing left from the closed connection may block it.
    Connect();
    EXPECT_TRUE(link.IsConnected());
}

TEST_F(EngineTest, CommandsStillPendingAtDisconnectAreDropped) {
    // The line gives back nothing, not even an echo, so none of the five commands can complete.
    Connect(SyncType::Net, [](const Bytes&) { return Bytes{}; });
    for (int i = 0; i < 5; ++i) {
        Submit(0x21);
    }
    link.RequestTermination();
    ASSERT_TRUE(WaitUntil([&] { return !link.IsConnected(); }));
    EXPECT_TRUE(AllSlotsFree());
}

// The thread notices a lost device at its next read or write.
struct LossCase {
    const char* name;
    SyncType sync;
    // A quiet Net line is not read, so there the loss has to be met by a write. The other two
    // lines are read between commands and need none.
    bool submit;
};

class DeviceLossTest : public EngineTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(DeviceLossTest, EndsTheConnectionAndSaysWhy) {
    Connect(GetParam().sync);
    line->LoseDevice();
    if (GetParam().submit) {
        Submit(0x21);
    }
    ASSERT_TRUE(WaitUntil([&] { return !link.IsConnected(); }));
    const QStringList lines = Shapes(history);
    // The checks below index the last two lines, so a shorter list must stop the test here.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], "Line lost    : T :устройството е изключено");
    EXPECT_EQ(lines.back(), "Close       : T :");
    EXPECT_EQ(watch.closed, 1);
    EXPECT_EQ(watch.lostReason, "устройството е изключено");
}

INSTANTIATE_TEST_SUITE_P(Lines, DeviceLossTest,
                         ::testing::Values(LossCase{"NetOnTheNextCommand", SyncType::Net, true},
                                           LossCase{"IButton", SyncType::IButton, false},
                                           LossCase{"Rfid", SyncType::RFID, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommLinkLifetime, DestroyedWhileConnectedEndsTheThread) {
    CommHistory history;
    {
        // The inner scope destroys the link while it is connected but keeps the history alive, as
        // the closing line is still written to it.
        CommLink link(history);
        LinkWatch watch{link};
        auto fake = std::make_unique<FakeSerialLine>();
        fake->SetIdlePattern({0xF0});
        link.SetSyncIndex(static_cast<int>(SyncType::IButton));
        ASSERT_TRUE(link.Connect(std::move(fake), ConnectionInfo{}));
        ServeFor(50ms);
        // Leaves the thread a fresh command just before the link is destroyed; the close step must
        // run all the same.
        link.SubmitCommand(protocol::DefaultAddress, Zero, 0x21);
    }
    EXPECT_EQ(WithoutStamp(history.Line(history.Count() - 1)), "Close       : T :");
}

} // namespace
} // namespace zrt::link::test
