// The simulator on its pseudo-terminal, spoken to byte by byte: echo and reply, the line between
// frames for each sync type, the faults, pacing and the log.
#include "InProcessSimulator.h"
#include "RawLine.h"
#include "protocol/FrameCodec.h"

#include <gtest/gtest.h>

namespace zrt::sim {
namespace {

using namespace std::chrono_literals;
using testsim::InProcessSimulator;
using testsim::RawLine;

// The bytes of a frame add up to 0 in the low byte, the last one making up the difference: 0xA5 +
// 0xA5 + 0x00 + 0xB6 = 0x200. The other frames written out here keep the same rule, and an edited
// byte needs a new check byte.
const Bytes Ping{0xA5, 0xA5, 0x00, 0xB6};
const Bytes PingAnswer{0x55, 0xA5, 0x0F, 0xF7};
const Bytes ReadDate{0xA5, 0xA5, 0x11, 0x21, 0x00, 0x84};
// The data bytes 0C 0C 05 63 are 12, 12, 5 and 99, from the 2012, 12, 5, 99 that Options puts into
// the identification. Changing one means changing the other.
const Bytes DateReply{0x55, 0xA5, 0x2D, 0x0C, 0x0C, 0x05, 0x63, 0x59};

Bytes Join(const Bytes& first, const Bytes& second) {
    Bytes joined = first;
    joined.insert(joined.end(), second.begin(), second.end());
    return joined;
}

// The defaults give a line with no idle traffic and no delays, so a test can compare exact bytes.
// Logging is on for the tests that read LogLines.
SimulatorOptions Options(SyncType sync = SyncType::Net, bool pacing = false) {
    SimulatorOptions options;
    options.sync = sync;
    options.pacing = pacing;
    options.turnaround = 0ms;
    options.state.identification = Identification{0x1234, 0x5678, 2012, 12, 5, 99};
    options.log = true;
    return options;
}

// A started simulator and the program's end of its line.
struct Bench {
    explicit Bench(SimulatorOptions options) : simulator(std::move(options)) {}
    InProcessSimulator simulator;
    // Comes after the simulator, so it is destroyed first and the program's end goes away while
    // the simulator still runs. It stays null until Connect succeeds in making it.
    std::unique_ptr<RawLine> line;

    // Must return true before Exchange is used, because Exchange dereferences the line without a
    // check. The ready test comes first, since the link path is asked of the simulator object.
    bool Connect() {
        if (!simulator.IsReady())
            return false;
        line = std::make_unique<RawLine>(simulator.LinkPath());
        return line->IsOpen();
    }
    // The expected count includes the echo. Read gives back whatever came when the 2 seconds run
    // out, so a missing byte shows up as a difference in the comparison and not as a hang.
    Bytes Exchange(const Bytes& request, std::size_t expected) {
        line->Discard();
        line->Write(request);
        return line->Read(expected, 2s);
    }
};

TEST(LineBehaviour, EchoesThePingThenAnswersIt) {
    Bench bench(Options());
    ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();
    EXPECT_EQ(bench.Exchange(Ping, 8), Join(Ping, PingAnswer));
    EXPECT_TRUE(bench.line->ReadFor(100ms).empty()) << "nothing after the answer on a net line";
}

TEST(LineBehaviour, ProductionDateCarriesTheDateAndQcMark) {
    Bench bench(Options());
    ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();
    EXPECT_EQ(bench.Exchange(ReadDate, 14), Join(ReadDate, DateReply));
}

TEST(LineBehaviour, DeviceCanBeClosedAndOpenedAgain) {
    Bench bench(Options());
    ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();
    // Connect has already opened the line once, so the three rounds make four openings of the same
    // link.
    for (int round = 0; round < 3; ++round) {
        bench.line = std::make_unique<RawLine>(bench.simulator.LinkPath());
        EXPECT_EQ(bench.Exchange(Ping, 8), Join(Ping, PingAnswer)) << "round " << round;
    }
}

TEST(LineBehaviour, UnknownCommandIsEchoedButNotAnswered) {
    Bench bench(Options());
    ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();
    const Bytes unknown{0xA5, 0xA5, 0x11, 0x99, 0x00, 0x0C};
    bench.line->Write(unknown);
    // Reading for the whole 200 ms, and not just for six bytes, lets a late reply show itself as
    // extra bytes after the echo.
    EXPECT_EQ(bench.line->ReadFor(200ms), unknown);
    EXPECT_EQ(bench.Exchange(Ping, 8), Join(Ping, PingAnswer)) << "the next frame is served";
}

TEST(LineBehaviour, NetLineIsSilent) {
    Bench bench(Options(SyncType::Net, true));
    ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();
    EXPECT_TRUE(bench.line->ReadFor(200ms).empty());
}

TEST(LineBehaviour, IButtonLineCarriesIdleBytesAtWirePace) {
    Bench bench(Options(SyncType::IButton, true));
    ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();
    bench.line->Discard();
    const Bytes idle = bench.line->ReadFor(200ms);
    // 174 bytes in 200 ms is about 1.15 ms a byte. The lower bound leaves room for a slow machine,
    // and the upper one catches bytes sent without pacing.
    EXPECT_GE(idle.size(), 100u) << "about 174 bytes in 200 ms";
    EXPECT_LE(idle.size(), 200u);
    EXPECT_TRUE(std::all_of(idle.begin(), idle.end(), [](std::uint8_t b) { return b == 0xF0; }));
}

TEST(LineBehaviour, RfidLineCarriesWholePollFrames) {
    Bench bench(Options(SyncType::Rfid, true));
    ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();
    bench.line->Discard();
    const Bytes polls = bench.line->ReadFor(300ms);
    // A remainder would mean that a frame was cut, and the loop below relies on steps of exactly
    // six bytes.
    ASSERT_EQ(polls.size() % 6, 0u);
    // 300 ms hold six periods of 50 ms; asking for four allows for late timers and for where in a
    // period the reading starts.
    EXPECT_GE(polls.size() / 6, 4u) << "one poll frame every 50 ms";
    for (std::size_t at = 0; at < polls.size(); at += 6) {
        const Bytes frame(polls.begin() + static_cast<long>(at),
                          polls.begin() + static_cast<long>(at + 6));
        EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), (Bytes{0x55, 0xA4, 0x1F, 0xA9}));
        // The first four bytes are fixed. The last two are covered only by this check over the
        // whole frame.
        EXPECT_EQ(protocol::SumCheck(frame.data(), 6), 0);
    }
}

// Idle traffic stops for an exchange; a poll frame or idle byte already on its way may come
// first, whole, and nothing comes between the echo and the end of the reply.
TEST(LineBehaviour, IdleTrafficPausesForTheExchange) {
    for (const SyncType sync : {SyncType::IButton, SyncType::Rfid}) {
        Bench bench(Options(sync, true));
        ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();
        for (int round = 0; round < 6; ++round) {
            // Pauses of 0, 7, 14 up to 35 ms put the request at different points of the 50 ms poll
            // period, so that some rounds may meet a frame on its way.
            std::this_thread::sleep_for(std::chrono::milliseconds(7 * round));
            // 20 is the 14 bytes of echo and reply plus one 6-byte poll frame that may come before
            // them.
            Bytes received = bench.Exchange(ReadDate, 20);
            // The echo starts with 0xA5 and a poll frame with 0x55, so the first byte tells which
            // of the two came first.
            if (sync == SyncType::Rfid && !received.empty() && received.front() == 0x55)
                received.erase(received.begin(), received.begin() + 6);
            while (sync == SyncType::IButton && !received.empty() && received.front() == 0xF0)
                received.erase(received.begin());
            // Idle traffic that resumed after the reply is cut off. Taking the smaller size keeps
            // a short answer short, where a plain resize to 14 would pad it with zeros.
            received.resize(std::min(received.size(), std::size_t{14}));
            EXPECT_EQ(received, Join(ReadDate, DateReply)) << "round " << round;
        }
    }
}

TEST(LineBehaviour, SilentAfterWritesAnswersThatManyWritesThenCarriesNothing) {
    SimulatorOptions options = Options();
    options.silentAfterWrites = 2;
    Bench bench(options);
    ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();
    const auto write = [](std::uint8_t reg, std::uint8_t value) {
        return protocol::BuildFrame(0xF2, {0xA5, 0xA5}, {reg, value, 0x00});
    };
    // Reads count for nothing: only the writes bring the silence nearer.
    EXPECT_EQ(bench.Exchange(ReadDate, 14), Join(ReadDate, DateReply));
    // A write request has 8 bytes and its reply 6, which makes 14 with the echo. These two use up
    // the allowance of silentAfterWrites.
    for (const std::uint8_t reg : {0x07, 0x08})
        EXPECT_EQ(bench.Exchange(write(reg, 0x11), 14).size(), 14u) << "write " << int(reg);

    bench.line->Discard();
    bench.line->Write(write(0x09, 0x11));
    EXPECT_TRUE(bench.line->ReadFor(300ms).empty()) << "no echo, no reply";
    EXPECT_TRUE(bench.Exchange(Ping, 8).empty());
    // Register 0x09 is used in this write alone, so its hex text cannot match the log lines of the
    // two answered writes.
    const std::string deadWrite = protocol::BytesToHex(write(0x09, 0x11));
    for (const std::string& line : bench.simulator.LogLines())
        EXPECT_EQ(line.find(deadWrite), std::string::npos) << "reached the controller: " << line;
}

struct FaultCase {
    const char* name;
    FaultKind kind;
    Bytes expected; // empty: checked by the case's own rule below
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, SpoilTheNumberedExchangeOnly) {
    // The rule names exchange 1, so the same request sent a second time must get the normal
    // answer.
    SimulatorOptions options = Options();
    options.faults = {FaultRule{GetParam().kind, 1}};
    Bench bench(options);
    ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();

    bench.line->Discard();
    bench.line->Write(ReadDate);
    const Bytes spoiled = bench.line->ReadFor(150ms);
    // Noise has no fixed bytes to compare with. The length must still be right, and each echo byte
    // must differ from the one sent.
    if (GetParam().kind == FaultKind::Noise) {
        ASSERT_EQ(spoiled.size(), 14u);
        for (std::size_t i = 0; i < ReadDate.size(); ++i)
            EXPECT_NE(spoiled[i], ReadDate[i]) << "echo byte " << i;
    } else {
        EXPECT_EQ(spoiled, GetParam().expected);
    }
    // The silence outlasts the 150 ms read above; a request sent before it ends would be lost as
    // well.
    if (GetParam().kind == FaultKind::Silence)
        std::this_thread::sleep_for(SilenceTime);
    EXPECT_EQ(bench.Exchange(ReadDate, 14), Join(ReadDate, DateReply)) << "exchange 2 is sound";
}

// BadEcho turns 0x11 into 0xEE, its bitwise inverse. BadAddress keeps a correct sum, with 0x14 as
// its check byte, so the address is what gives it away. ShortReply lacks the final 0x59. NoEcho
// expects no reply either. The names become part of the test names, where googletest takes only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Faults,
    ::testing::Values(FaultCase{"NoEcho", FaultKind::NoEcho, {}},
                      FaultCase{"Silence", FaultKind::Silence, {}},
                      FaultCase{"BadEcho", FaultKind::BadEcho,
                                Join({0xA5, 0xA5, 0xEE, 0x21, 0x00, 0x84}, DateReply)},
                      FaultCase{"BadAddress", FaultKind::BadAddress,
                                Join(ReadDate, {0xA5, 0xA5, 0x22, 0x0C, 0x0C, 0x05, 0x63, 0x14})},
                      FaultCase{"ShortReply", FaultKind::ShortReply,
                                Join(ReadDate, {0x55, 0xA5, 0x2D, 0x0C, 0x0C, 0x05, 0x63})},
                      FaultCase{"Noise", FaultKind::Noise, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineBehaviour, SilenceAlsoStopsTheIdleTraffic) {
    SimulatorOptions options = Options(SyncType::IButton, true);
    options.faults = {FaultRule{FaultKind::Silence, 1}};
    Bench bench(options);
    ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();
    bench.line->Discard();
    bench.line->Write(Ping);
    // Looking at the first half only keeps the check well away from the moment the idle bytes
    // return. The sleep below covers the other half.
    const Bytes during = bench.line->ReadFor(SilenceTime / 2);
    EXPECT_LE(during.size(), 1u) << "at most the idle byte already on its way";
    std::this_thread::sleep_for(SilenceTime / 2);
    EXPECT_FALSE(bench.line->ReadFor(100ms).empty()) << "idle bytes come back";
}

// However the simulator times its bytes, none may reach the program sooner than the wire could
// carry it: byte k of what comes back no earlier than k + 1 byte times after the request left.
TEST(LineBehaviour, PacedBytesTakeTheirWireTime) {
    SimulatorOptions options = Options(SyncType::Net, true);
    Bench bench(options);
    ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();
    // Both requests go out in one write, so the second is already waiting while the first is being
    // answered.
    const Bytes twoRequests = Join(ReadDate, ReadDate);
    bench.line->Discard();
    // Taken before the write, so the measured time is never shorter than the time since the
    // request left.
    const auto start = std::chrono::steady_clock::now();
    bench.line->Write(twoRequests);
    Bytes received;
    for (std::size_t k = 0; k < 28; ++k) {
        // Bytes are read one at a time to give each its own arrival time.
        const Bytes byte = bench.line->Read(1, 1s);
        ASSERT_EQ(byte.size(), 1u) << "byte " << k;
        const auto after = std::chrono::steady_clock::now() - start;
        // Byte 0 may come after one byte time, byte 27 after 28. There is only a lower limit, so a
        // busy machine cannot fail the test.
        EXPECT_GE(after, WireByteTime * static_cast<Duration::rep>(k + 1)) << "byte " << k;
        received.push_back(byte[0]);
    }
    // The first reply must be finished before the echo of the second request begins.
    EXPECT_EQ(received, Join(Join(ReadDate, DateReply), Join(ReadDate, DateReply)));
}

TEST(LineBehaviour, LogShowsEveryFrameInAndOut) {
    Bench bench(Options());
    ASSERT_TRUE(bench.Connect()) << bench.simulator.ErrorText();
    bench.Exchange(Ping, 8);
    const std::vector<std::string> lines = bench.simulator.LogLines();
    ASSERT_GE(lines.size(), 3u);
    // Only the last three lines are compared, so whatever was logged at start does not matter.
    EXPECT_EQ(
        std::vector(lines.end() - 3, lines.end()),
        (std::vector<std::string>{"#1 <- A5A500B6", "#1 -> A5A500B6 (echo)", "#1 -> 55A50FF7"}));
}

} // namespace
} // namespace zrt::sim
