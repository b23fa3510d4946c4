// The engine against the simulated controller on a pseudo-terminal, through the real serial
// port: every sync type, and every fault the simulator can inject.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "InProcessSimulator.h"
#include "link/core/SyncDetection.h"
#include "platform/PosixSerialPort.h"

namespace zrt::link::test {
namespace {

using namespace std::chrono_literals;
using testsim::InProcessSimulator;

const protocol::Bytes Zero{0x00};

sim::SimulatorOptions Options(sim::SyncType sync, std::vector<sim::FaultRule> faults = {}) {
    sim::SimulatorOptions options;
    options.sync = sync;
    options.faults = std::move(faults);
    return options;
}

// A link connected to a simulator, as the main window's connect step does it.
class SimEngine {
public:
    explicit SimEngine(sim::SimulatorOptions options) : simulator_(std::move(options)) {
        link.Decoder().RegisterRow(
            0x21, DecoderRow{4, [this](const std::string&) { link.SetIdentified(); }});
        link.Decoder().RegisterRow(0x20, DecoderRow{4, {}});
    }
    ~SimEngine() {
        link.RequestTermination();
        WaitUntil([this] { return !link.IsConnected(); });
    }

    // Opens the port; with detect, finds the sync type as at connect, else takes the given one.
    ::testing::AssertionResult Connect(std::optional<SyncType> sync) {
        if (!simulator_.IsReady()) {
            return ::testing::AssertionFailure() << simulator_.ErrorText();
        }
        auto port = std::make_unique<platform::PosixSerialPort>();
        if (!port->open(simulator_.LinkPath(), platform::ControllerLine)) {
            return ::testing::AssertionFailure() << port->lastErrorText();
        }
        port->setTimeouts(platform::ControllerTimeouts);
        if (!sync) {
            detection = DetectZRTType(*port, link.SyncIndex());
        }
        link.SetSyncIndex(sync ? static_cast<int>(*sync) : detection.syncIndex);
        if (!link.Connect(std::move(port), ConnectionInfo{"sim", "9600", "A5A5"})) {
            return ::testing::AssertionFailure() << "no connection";
        }
        return ::testing::AssertionSuccess();
    }

    int Submit(std::uint8_t command, CompletionAction action = {}) {
        return link.SubmitCommand(link.AddressBytes(), Zero, command, std::move(action));
    }

    CommHistory history;
    CommLink link{history};
    LinkWatch watch{link};
    // What the connect-time detection found, when Connect() ran it.
    SyncDetectionResult detection;

private:
    InProcessSimulator simulator_;
};

using SyncPair = std::pair<sim::SyncType, SyncType>;
const SyncPair NetLine{sim::SyncType::Net, SyncType::Net};
const SyncPair IButtonLine{sim::SyncType::IButton, SyncType::IButton};
const SyncPair RfidLine{sim::SyncType::Rfid, SyncType::RFID};

std::vector<int> ErrorNumbers(const CommHistory& history) {
    std::vector<int> errors;
    for (const QString& line : Shapes(history)) {
        if (line.startsWith("ErrorNumber: ")) {
            errors.push_back(line.mid(13, 1).toInt());
        }
    }
    return errors;
}

// Paced or not, a line is recognised at the first marker it sends, and the controller is
// identified by the first identification step: no error step, and once established the link
// stays so through the ping. A retry would cost the user the identification timer's second.
class SyncTypeTest : public ::testing::TestWithParam<std::tuple<SyncPair, bool>> {};

TEST_P(SyncTypeTest, DetectsTheLineIdentifiesAndPings) {
    const auto [pair, paced] = GetParam();
    const auto [simSync, sync] = pair;
    sim::SimulatorOptions options = Options(simSync);
    options.pacing = paced;
    SimEngine engine(options);
    std::string model;
    engine.watch.onConnected = [&] {
        engine.Submit(0x21);
        engine.Submit(0x20, [&](const std::string& reply) { model = reply; });
        engine.link.RequestPing();
    };
    ASSERT_TRUE(engine.Connect(std::nullopt));
    EXPECT_EQ(engine.link.SyncIndex(), static_cast<int>(sync));
    if (sync != SyncType::Net) {
        EXPECT_EQ(engine.detection.emptyReads, 0);
    }
    ASSERT_TRUE(WaitUntil([&] {
        return engine.link.LinkEstablished() && engine.watch.goodPings == 1;
    })) << Shapes(engine.history).join('\n').toStdString();
    EXPECT_EQ(model.substr(6, 8), "A1000100");
    EXPECT_EQ(engine.link.State(), LinkState::Established);
    EXPECT_TRUE(ErrorNumbers(engine.history).empty());
    const auto& shown = engine.watch.shownStates;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), LinkState::Established), 1);

    bool more = false;
    engine.Submit(0x21, [&](const std::string&) { more = true; });
    EXPECT_TRUE(WaitUntil([&] { return more; }));
}

INSTANTIATE_TEST_SUITE_P(Lines, SyncTypeTest,
                         ::testing::Combine(::testing::Values(NetLine, IButtonLine, RfidLine),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             const SyncPair sync = std::get<0>(info.param);
                             return std::string(SyncTypeName(static_cast<int>(sync.second))) +
                                    (std::get<1>(info.param) ? "Paced" : "Unpaced");
                         });

// A fault on the first exchange: on a silent line the command is dropped with the error number
// its check gives; on any line the link goes on.
struct FaultCase {
    const char* name;
    sim::FaultKind kind;
    std::vector<int> errorNumbers;
};

class FaultTest : public ::testing::TestWithParam<std::tuple<FaultCase, SyncPair>> {};

TEST_P(FaultTest, FirstExchangeFailsAndTheLinkGoesOn) {
    const auto& [fault, sync] = GetParam();
    SimEngine engine(Options(sync.first, {{fault.kind, 1}}));
    ASSERT_TRUE(engine.Connect(sync.second));
    engine.link.SetProfileApplied();
    bool firstDecoded = false;
    engine.Submit(0x21, [&](const std::string&) { firstDecoded = true; });
    ASSERT_TRUE(
        WaitUntil([&] { return firstDecoded || !ErrorNumbers(engine.history).empty(); }, 5s));
    if (sync == NetLine) {
        EXPECT_FALSE(firstDecoded);
        ASSERT_EQ(ErrorNumbers(engine.history).size(), 1u);
        EXPECT_THAT(fault.errorNumbers, ::testing::Contains(ErrorNumbers(engine.history).front()));
    }

    ServeFor(200ms);
    const std::size_t errors = ErrorNumbers(engine.history).size();
    bool served = false;
    engine.Submit(0x21, [&](const std::string&) { served = true; });
    EXPECT_TRUE(WaitUntil([&] { return served; }, 5s))
        << Shapes(engine.history).join('\n').toStdString();
    EXPECT_EQ(ErrorNumbers(engine.history).size(), errors);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultTest,
    ::testing::Combine(::testing::Values(FaultCase{"NoEcho", sim::FaultKind::NoEcho, {1}},
                                         FaultCase{"BadEcho", sim::FaultKind::BadEcho, {2}},
                                         FaultCase{"BadAddress", sim::FaultKind::BadAddress, {3}},
                                         FaultCase{"ShortReply", sim::FaultKind::ShortReply, {4}},
                                         FaultCase{"Silence", sim::FaultKind::Silence, {1}},
                                         FaultCase{"Noise", sim::FaultKind::Noise, {1, 2, 3, 4}}),
                       ::testing::Values(NetLine, IButtonLine, RfidLine)),
    [](const auto& info) {
        const SyncPair sync = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) +
               std::string(SyncTypeName(static_cast<int>(sync.second)));
    });

// A noisy answer goes on at wire speed after the error step's ten-byte read. A command waiting
// behind the spoilt one is written at once, and it must not take the rest of that answer for its
// echo: that one would fail, and its own answer spoil the next, for as long as commands wait.
TEST(QueuedAfterFault, TheNextCommandMeetsAQuietLine) {
    SimEngine engine(Options(sim::SyncType::Net, {{sim::FaultKind::Noise, 1}}));
    ASSERT_TRUE(engine.Connect(SyncType::Net));
    engine.link.SetProfileApplied();
    int served = 0;
    for (int i = 0; i < 3; ++i) {
        engine.Submit(0x21, [&](const std::string&) { ++served; });
    }
    EXPECT_TRUE(WaitUntil([&] { return served == 2; }, 10s))
        << Shapes(engine.history).join('\n').toStdString();
    EXPECT_EQ(ErrorNumbers(engine.history).size(), 1u);
}

// The simulator goes away under a connected link, as a pulled USB adapter does: the thread
// notices without anything being sent, runs the close step and says why.
class LineLossTest : public ::testing::TestWithParam<SyncPair> {};

TEST_P(LineLossTest, EndsTheConnection) {
    const SyncPair sync = GetParam();
    auto simulator = std::make_unique<InProcessSimulator>(Options(sync.first));
    ASSERT_TRUE(simulator->IsReady()) << simulator->ErrorText();
    CommHistory history;
    CommLink link(history);
    LinkWatch watch{link};
    auto port = std::make_unique<platform::PosixSerialPort>();
    ASSERT_TRUE(port->open(simulator->LinkPath(), platform::ControllerLine));
    link.SetSyncIndex(static_cast<int>(sync.second));
    link.SetProfileApplied();
    ASSERT_TRUE(link.Connect(std::move(port), ConnectionInfo{}));
    ServeFor(300ms);

    // Nothing is sent: a Net line is silent, so only the watch on the line can notice, well
    // before the watchdog's ping.
    simulator.reset();
    ASSERT_TRUE(WaitUntil([&] { return !link.IsConnected(); }, 5s));
    EXPECT_EQ(watch.closed, 1);
    const QStringList lines = Shapes(history);
    EXPECT_TRUE(lines.back() == "Close       : T :");
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("Line lost    : T :"))
        << lines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lines, LineLossTest, ::testing::Values(NetLine, IButtonLine, RfidLine),
                         [](const auto& info) {
                             return std::string(SyncTypeName(static_cast<int>(info.param.second)));
                         });

} // namespace
} // namespace zrt::link::test
