// Every command ends exactly once: its completion action after a reply its row can read, or its
// failure handler with the reason, however the exchange went and whenever the connection went.
#include "EngineTest.h"

#include <map>
#include <optional>

namespace zrt::link::test {
namespace {

using namespace std::chrono_literals;

// How one command ended, counted: both counts together must come to one.
struct Ending {
    int answered = 0;
    int failed = 0;
    std::optional<CommandFailure> failure;

    CompletionAction Action() {
        return [this](const std::string&) { ++answered; };
    }
    FailureHandler Handler() {
        return [this](CommandFailure why) {
            ++failed;
            failure = why;
        };
    }
    int Ends() const { return answered + failed; }
};

Bytes WithByteChanged(Bytes bytes, std::size_t at) {
    bytes.at(at) ^= 0x01;
    return bytes;
}

const Bytes Reply21 = protocol::BuildReplyFrame(protocol::DefaultAddress, {0x21, 0x01});

struct EndCase {
    const char* name;
    // The answer to the first command; the second is answered as usual.
    FakeSerialLine::Responder responder;
    std::optional<CommandFailure> failure; // nothing: the action runs
};

class CommandEndTest : public EngineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CommandEndTest, TheActionOrTheHandlerRunsOnceWithTheReason) {
    bool first = true;
    Connect(SyncType::Net, [&](const Bytes& frame) {
        if (frame != PingBytes && std::exchange(first, false)) {
            return GetParam().responder(frame);
        }
        return ControllerAnswer(frame);
    });
    RegisterRows({0x21});
    Ending tested;
    Ending next;
    link.SubmitCommand(link.AddressBytes(), Zero, 0x21, tested.Action(), tested.Handler());
    link.SubmitCommand(link.AddressBytes(), Zero, 0x21, next.Action(), next.Handler());
    ASSERT_TRUE(WaitUntil([&] { return next.Ends() > 0; }));
    ServeFor(50ms);

    EXPECT_EQ(tested.Ends(), 1);
    EXPECT_EQ(tested.failure, GetParam().failure);
    EXPECT_EQ(tested.answered, GetParam().failure ? 0 : 1);
    EXPECT_EQ(next.answered, 1) << "the link goes on";
    EXPECT_EQ(next.failed, 0);
    const std::vector<CommandFailure> told =
        GetParam().failure ? std::vector{*GetParam().failure} : std::vector<CommandFailure>{};
    EXPECT_EQ(watch.failures, told) << "the link tells a failed exchange once, with its reason";
}

INSTANTIATE_TEST_SUITE_P(
    EachOutcome, CommandEndTest,
    ::testing::Values(
        EndCase{"Answered", ControllerAnswer, std::nullopt},
        EndCase{"NothingAtAll", [](const Bytes&) { return Bytes{}; }, CommandFailure::NoReply},
        // The line returns the frame, the controller says nothing: silence, not a bad reply.
        EndCase{"EchoButNoReply", [](const Bytes& frame) { return frame; },
                CommandFailure::NoReply},
        EndCase{"IdleBytesInPlaceOfTheEcho", [](const Bytes&) { return Bytes(40, 0xF0); },
                CommandFailure::NoReply},
        EndCase{"EchoByteChanged",
                [](const Bytes& frame) {
                    return Concat({WithByteChanged(frame, 4), Reply21});
                },
                CommandFailure::BadEcho},
        EndCase{"ReplyAddressNotInverted",
                [](const Bytes& frame) {
                    return Concat({frame, WithByteChanged(Reply21, 0)});
                },
                CommandFailure::BadReply},
        EndCase{"ReplyShorterThanItsHeader",
                [](const Bytes& frame) {
                    return Concat({frame, {0x55, 0xA5, 0x2F, 0x21, 0x01, 0x02, 0x03}});
                },
                CommandFailure::BadReply}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, AReplyTooShortForItsRowOrWithoutARowEndsAsABadReply) {
    Connect();
    link.Decoder().RegisterRow(0x09, DecoderRow{6, {}});
    Ending tooShort;
    Ending unrouted;
    link.SubmitCommand(link.AddressBytes(), Zero, 0x09, tooShort.Action(), tooShort.Handler());
    link.SubmitCommand(link.AddressBytes(), {0x05}, 0x02, unrouted.Action(), unrouted.Handler());
    ASSERT_TRUE(WaitUntil([&] { return tooShort.Ends() > 0 && unrouted.Ends() > 0; }));
    ServeFor(50ms);
    EXPECT_EQ(tooShort.failed, 1);
    EXPECT_EQ(tooShort.failure, CommandFailure::BadReply);
    EXPECT_EQ(unrouted.failed, 1);
    EXPECT_EQ(unrouted.answered, 0);
    EXPECT_TRUE(watch.failures.empty()) << "the exchanges themselves went well";
}

TEST_F(EngineTest, ARefusedCommandHearsSoBeforeSubmitReturns) {
    Ending withoutConnection;
    EXPECT_EQ(link.SubmitCommand(link.AddressBytes(), Zero, 0x21, withoutConnection.Action(),
                                 withoutConnection.Handler()),
              -1);
    EXPECT_EQ(withoutConnection.failed, 1);
    EXPECT_EQ(withoutConnection.failure, CommandFailure::Refused);

    Connect(SyncType::Net, [](const Bytes&) { return Bytes{}; });
    Ending tooLong;
    link.SubmitCommand(link.AddressBytes(), Bytes(996, 0x00), 0x21, tooLong.Action(),
                       tooLong.Handler());
    EXPECT_EQ(tooLong.failure, CommandFailure::Refused);
    EXPECT_EQ(tooLong.Ends(), 1);
}

TEST_F(EngineTest, CommandsStillWaitingAtTheCloseEndOnceAsConnectionLost) {
    Connect(SyncType::Net, [](const Bytes&) { return Bytes{}; });
    std::vector<Ending> endings(5);
    for (Ending& ending : endings)
        link.SubmitCommand(link.AddressBytes(), Zero, 0x21, ending.Action(), ending.Handler());
    // A handler that places its command again while the connection closes is refused.
    Ending placedAgain;
    link.SubmitCommand(link.AddressBytes(), Zero, 0x21, {}, [&](CommandFailure why) {
        if (why == CommandFailure::ConnectionLost)
            link.SubmitCommand(link.AddressBytes(), Zero, 0x21, placedAgain.Action(),
                               placedAgain.Handler());
    });
    link.RequestTermination();
    ASSERT_TRUE(WaitUntil([&] { return !link.IsConnected(); }));
    ServeFor(50ms);

    for (const Ending& ending : endings) {
        EXPECT_EQ(ending.Ends(), 1);
        // The one being served may have failed its exchange first; none is answered.
        EXPECT_EQ(ending.answered, 0);
    }
    EXPECT_GE(std::count_if(endings.begin(), endings.end(),
                            [](const Ending& ending) {
                                return ending.failure == CommandFailure::ConnectionLost;
                            }),
              4);
    EXPECT_EQ(placedAgain.failure, CommandFailure::Refused);
    EXPECT_TRUE(AllSlotsFree());
}

TEST_F(EngineTest, EveryPlacedSlotEndsOnceBeforeItIsPlacedAgain) {
    std::map<int, int> open;
    int twice = 0;
    int refusedEnds = 0;
    QObject::connect(&link, &CommLink::CommandPlaced, [&](int slot) { twice += open[slot]++; });
    QObject::connect(&link, &CommLink::CommandEnded, [&](int slot, bool) {
        if (slot < 0)
            ++refusedEnds;
        else if (open[slot]-- != 1)
            ++twice;
    });
    int exchange = 0;
    Connect(SyncType::Net, [&](const Bytes& frame) {
        if (frame == PingBytes)
            return ControllerAnswer(frame);
        // Every third exchange fails.
        return ++exchange % 3 == 0 ? Bytes{} : ControllerAnswer(frame);
    });
    RegisterRows({0x21});
    // A chain's way: every answer or failure places the next command until 12 have ended.
    int ended = 0;
    std::function<void()> next = [&] {
        if (++ended < 12)
            link.SubmitCommand(
                link.AddressBytes(), Zero, 0x21, [&](const std::string&) { next(); },
                [&](CommandFailure) { next(); });
    };
    link.SubmitCommand(
        link.AddressBytes(), Zero, 0x21, [&](const std::string&) { next(); },
        [&](CommandFailure) { next(); });
    ASSERT_TRUE(WaitUntil([&] { return ended >= 12; }, 20s));
    Disconnect();
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(refusedEnds, 0);
    for (const auto& [slot, count] : open)
        EXPECT_EQ(count, 0) << "slot " << slot << " never ended";
}

} // namespace
} // namespace zrt::link::test
