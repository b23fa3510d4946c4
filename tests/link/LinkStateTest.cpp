// What the thread does between commands: the watchdog's ping, the ping's outcome, the idle
// bytes of an IButton line and the poll frames of an RFID line, and the link states they set.
#include "EngineTest.h"

#include <gmock/gmock.h>

namespace zrt::link::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// Checks how the link judges its line when no command is running, and how such traffic mixes with
// commands. Each test connects a fake line of one sync type, often with a function that builds the
// answer to every frame written, then waits for the state, the history or the recorded reports to
// change. A good ping or idle bytes move the link from NotAnswering to NotInCommMode, and that
// state starts a new detection of the sync type. Tests that must not be disturbed by it call
// SetProfileApplied() first.
TEST_F(EngineTest, WatchdogPingsAfterTheIntervalAndEveryCommandPostponesIt) {
    link.SetTimings(LinkTimings{400ms});
    Connect();
    RegisterRows({0x21});
    // Uses up 250 of the 400 ms before the command is sent. If the command did not restart the
    // interval, the ping would follow it after about 150 ms and miss the lower bound below.
    ServeFor(250ms);
    Submit(0x21);
    ASSERT_TRUE(WaitUntil([&] { return PingsWritten() == 2; }, 3s));

    const auto written = line->Written();
    const auto times = line->WriteTimes();
    // One command and two pings; asserted because the entries are indexed below.
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].at(3), 0x21);
    EXPECT_EQ(written[1], PingBytes);
    EXPECT_GE(times[1] - times[0], 395ms);
    EXPECT_LT(times[1] - times[0], 700ms);
    // Measured from ping to ping: a ping restarts the interval just as a command does.
    EXPECT_GE(times[2] - times[1], 395ms);
}

TEST_F(EngineTest, QuietNetLineIsNotPolled) {
    Connect();
    // Taken after Connect(), so that reads made while connecting do not count.
    const std::size_t reads = line->Reads();
    ServeFor(200ms);
    EXPECT_EQ(line->Reads(), reads);
    EXPECT_TRUE(line->Written().empty());
}

TEST_F(EngineTest, PingAnswerWhileNotAnsweringMeansNotInCommunicationMode) {
    Connect();
    // The starting state matters: the same answer leaves an established link as it is.
    ASSERT_EQ(link.State(), LinkState::NotAnswering);
    const int from = history.Count();
    link.RequestPing();
    ASSERT_TRUE(WaitUntil([&] { return watch.goodPings == 1; }));

    EXPECT_EQ(link.State(), LinkState::NotInCommMode);
    EXPECT_EQ(watch.shownStates.back(), LinkState::NotInCommMode);
    // Only the first three lines have a fixed order here; those of the detection are looked for by
    // content further down.
    EXPECT_THAT(Shapes(history, from).mid(0, 3),
                ElementsAre("Ping Start", "Receive       : T :-1:A5A500B6Count:1", "Ping Start"));
    // Not in communication mode: the next cycle looks at the line again; a silent one is Net.
    ASSERT_TRUE(WaitUntil([&] { return !watch.detected.empty(); }));
    EXPECT_EQ(watch.detected.front(), static_cast<int>(SyncType::Net));
    const QStringList lines = Shapes(history, from);
    EXPECT_TRUE(lines.contains("ZRTTYPE_DETECT       : T :1"));
    EXPECT_TRUE(lines.contains("ZRTTYPE_DETECTED       : T :0"));
}

TEST_F(EngineTest, DetectionIsSkippedOnceTheProfileIsApplied) {
    Connect();
    // Has to come before the ping, whose answer sets the state that would otherwise start a
    // detection.
    link.SetProfileApplied();
    link.RequestPing();
    ASSERT_TRUE(WaitUntil([&] { return watch.goodPings == 1; }));
    // Serving a command after the ping gives the thread another cycle, in which a detection would
    // have shown itself.
    Submit(0x21);
    ASSERT_TRUE(WaitUntil([&] { return AllSlotsFree() && CommandsWritten().size() == 1; }));
    EXPECT_TRUE(watch.detected.empty());
}

// The four bytes after a ping's echo, and the state they leave from "Не отговаря".
struct PingCase {
    const char* name;
    Bytes answer;
    LinkState before;
    LinkState after;
    int goodPings;
};

class PingTest : public EngineTest, public ::testing::WithParamInterface<PingCase> {};

TEST_P(PingTest, OnlyTheExactAnswerCounts) {
    const PingCase& ping = GetParam();
    // The frame itself comes back first as the echo, so with an empty answer the echo is all that
    // arrives.
    Connect(SyncType::Net, [&](const Bytes& frame) { return Concat({frame, ping.answer}); });
    link.SetProfileApplied();
    link.SetLinkState(ping.before);
    link.RequestPing();
    ASSERT_TRUE(WaitUntil([&] { return PingsWritten() == 1 && !link.PingRequested(); }));
    // The request may be cleared before its outcome is reported, so the event loop runs a little
    // longer. It also gives an unwanted good ping time to show up.
    ServeFor(100ms);
    EXPECT_EQ(link.State(), ping.after);
    EXPECT_EQ(watch.goodPings, ping.goodPings);
}

// The cases cover both directions: a good answer lifts NotAnswering but does not pull Established
// down, while an echo with no answer takes Established down to NotAnswering.
INSTANTIATE_TEST_SUITE_P(
    Answers, PingTest,
    ::testing::Values(PingCase{"Good", PingAnswerBytes, LinkState::NotAnswering,
                               LinkState::NotInCommMode, 1},
                      PingCase{"GoodWhileEstablished", PingAnswerBytes, LinkState::Established,
                               LinkState::Established, 1},
                      PingCase{"OtherBytes",
                               {0x55, 0xA5, 0x0F, 0xF6},
                               LinkState::NotAnswering,
                               LinkState::NotAnswering,
                               0},
                      PingCase{"NoAnswer", {}, LinkState::Established, LinkState::NotAnswering, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, IdleBytesWhileNotAnsweringMeanNotInCommunicationMode) {
    Connect(SyncType::IButton);
    ASSERT_TRUE(WaitUntil([&] { return link.State() == LinkState::NotInCommMode; }));
    // Idle bytes prove a device on the line but do not identify it, so the timer is on and the
    // link is not yet established.
    EXPECT_TRUE(watch.identificationTimer);
    EXPECT_FALSE(link.LinkEstablished());
    // The line sends F0 F0 F0 F0: the re-detection keeps IButton.
    ASSERT_TRUE(WaitUntil([&] { return !watch.detected.empty(); }));
    EXPECT_EQ(watch.detected.front(), static_cast<int>(SyncType::IButton));
}

TEST_F(EngineTest, IButtonLineLogsOtherBytesAndServesCommandsPastIdleBytes) {
    // Two idle bytes come before the echo, and the command can be served only if they are skipped.
    Connect(SyncType::IButton, [](const Bytes& frame) {
        return Concat({{0xF0, 0xF0}, ControllerAnswer(frame)});
    });
    link.SetProfileApplied();
    RegisterRows({0x21});
    // Unlike the idle F0, which the line keeps sending, this byte has to appear in the history.
    line->Feed({0x33});
    ASSERT_TRUE(WaitUntil([&] { return Shapes(history).contains("Received     : T :    33"); }));
    bool served = false;
    Submit(0x21, [&](const std::string&) { served = true; });
    EXPECT_TRUE(WaitUntil([&] { return served; }));
}

TEST_F(EngineTest, IdleBytesWithoutEndWhereTheEchoWasDueAreNoEcho) {
    // No echo comes, yet the line never falls silent. Skipping idle bytes without a limit would
    // hang the exchange, so it has to give up, with error number 1 and the byte F0.
    Connect(SyncType::IButton, [](const Bytes&) { return Bytes{}; });
    link.SetProfileApplied();
    bool served = false;
    Submit(0x21, [&](const std::string&) { served = true; });
    ASSERT_TRUE(WaitUntil([&] { return watch.FailedExchanges() == 1; }, 3s));
    EXPECT_FALSE(served);
    EXPECT_TRUE(Shapes(history).contains("ErrorNumber: 1:F0"));
}

TEST_F(EngineTest, SilentIButtonLineMeansNotAnswering) {
    Connect(SyncType::IButton);
    link.SetProfileApplied();
    line->SetIdlePattern({});
    // The state and the identification are set by hand so that there is something to lose.
    // Connect() leaves the link at NotAnswering, and the wait could otherwise pass at once.
    link.SetLinkState(LinkState::Established);
    link.SetIdentified();
    ASSERT_TRUE(WaitUntil([&] { return link.State() == LinkState::NotAnswering; }));
    EXPECT_FALSE(link.LinkEstablished());
    EXPECT_GT(watch.lost, 0);
}

TEST_F(EngineTest, RfidPollFrameWhereTheEchoWasDueIsSkipped) {
    Connect(SyncType::RFID, [](const Bytes& frame) {
        // Only commands get a poll frame ahead of the echo; a ping is answered plainly.
        return frame == PingBytes ? ControllerAnswer(frame)
                                  : Concat({PollFrame, ControllerAnswer(frame)});
    });
    link.SetProfileApplied();
    RegisterRows({0x21});
    bool served = false;
    Submit(0x21, [&](const std::string&) { served = true; });
    ASSERT_TRUE(WaitUntil([&] { return served; }));
    // The ping shows that no bytes of the skipped frame are left behind to be taken for its echo.
    link.RequestPing();
    EXPECT_TRUE(WaitUntil([&] { return watch.goodPings == 1; }));
}

} // namespace
} // namespace zrt::link::test
