// What every chain promises (the configuration windows', the key operations and the event reads),
// run against each of them through the real link and the simulated controller: a line that loses
// a reply, a reply whose step the chain did not expect, a window closed in the middle of a read or
// of a write, replies that arrive after a newer run of the chain has started, and every command
// ending exactly once however the line and the connection behave.
#include "LinkedChainFixture.h"
#include "RecordedDialogs.h"
#include "config/core/ClockChain.h"
#include "config/core/FunctionsChain.h"
#include "config/core/MaintenanceChain.h"
#include "config/core/ParametersChain.h"
#include "config/core/ProblemsChain.h"
#include "events/core/EventReadChain.h"
#include "keys/core/KeyOperations.h"

#include <QDate>
#include <QTime>
#include <map>
#include <optional>

namespace zrt::config::test {
namespace {

const QString ReadError = QStringLiteral("Грешка При четенето!");

// RecordedDialogs that also notes whether a problem message came while the slot `watchedSlot` was
// still taken: the link frees a reply's slot only once its hand-off has returned.
class OrderedDialogs final : public RecordedDialogs {
public:
    explicit OrderedDialogs(const link::CommLink& link) : link_(link) {}

    int Execute(const dialogs::MessageRequest& request, QWidget* owner) override {
        if (request.kind == dialogs::MessageKind::Problem)
            problemInHandOff = problemInHandOff ||
                               link_.Slots().Slot(watchedSlot).status != link::SlotStatus::Free;
        return RecordedDialogs::Execute(request, owner);
    }

    int watchedSlot = 0;
    bool problemInHandOff = false;

private:
    const link::CommLink& link_;
};

// A foreign command whose reply the chain's decoder row reads: it moves the chain's step counter
// behind its back.
struct Stepper {
    std::uint8_t command;
    protocol::Bytes payload;
};

struct ChainCase {
    const char* name;
    std::function<std::unique_ptr<WindowChain>(link::CommLink&, LinkGuard)> make;
    std::function<void(WindowChain&)> read;
    // The chain's values show a whole read.
    std::function<bool(WindowChain&)> readComplete;
    // How many commands a read leaves on the link before its first reply.
    int firstCommands = 1;
    // Changes a value after a read and starts the write; empty for a chain that only reads.
    std::function<void(WindowChain&)> write;
    // The command and register of the write's last command, as SentCommands shows it.
    QString lastWrite;
    std::optional<Stepper> stepper;
    // What the simulated controller holds before the test connects; empty: as it starts.
    std::function<void(sim::ControllerState&)> controller = {};
};

// A failing case names its chain.
void PrintTo(const ChainCase& chainCase, std::ostream* out) {
    *out << chainCase.name;
}

template <typename Chain> Chain& As(WindowChain& chain) {
    return static_cast<Chain&>(chain);
}

// The clock chain shows a read through its signal: counted on the chain itself.
int ClockReads(const WindowChain& chain) {
    return chain.property("clockReads").toInt();
}

QStringList KeyPositions() {
    QStringList items;
    for (int position = 1; position <= 8; ++position)
        items << QStringLiteral("Поз.%1").arg(position);
    return items;
}

// --- Key operations ------------------------------------------------------------------------
// The operations and the window they tell, in one object: the count reads it saw and the notices
// it was asked for.
class ListenedKeyOperations final : public keys::KeyOperationsListener, public keys::KeyOperations {
public:
    ListenedKeyOperations(link::CommLink& link, LinkGuard guard)
        : KeyOperations(link, std::move(guard), *this) {}

    void KeyCountRead(const keys::KeyCounts&) override { ++countReads; }
    void KeyStatusRead(std::uint8_t, std::uint8_t) override {}
    void PresentedKeyRead(const keys::KeyPosition&) override {}
    void NoticeDue(const QString& notice) override { notices << notice; }

    int countReads = 0;
    QStringList notices;
};

const ChainCase KeyOperationsCase{
    "KeyOperations",
    [](link::CommLink& link, LinkGuard guard) {
        return std::make_unique<ListenedKeyOperations>(link, std::move(guard));
    },
    [](WindowChain& chain) { As<ListenedKeyOperations>(chain).ReadKeyCounts(); },
    [](WindowChain& chain) { return As<ListenedKeyOperations>(chain).countReads == 1; },
    1,
    [](WindowChain& chain) { As<ListenedKeyOperations>(chain).EraseRange(3, 6); },
    QStringLiteral("680005"),
    std::nullopt};
// --- End of key operations ---------------------------------------------------------------

// --- Event reads ---------------------------------------------------------------------------
// Only reads, with no wait dialog: the window shows how far a read has come, and a reply the read
// did not expect ends it without a message. The last five of 30 events: 33, then 32 for
// addresses 25 to 30.
const ChainCase EventReadsCase{
    "EventReads",
    [](link::CommLink& link, LinkGuard guard) {
        auto* table = new events::EventTableModel;
        auto chain = std::make_unique<events::EventReadChain>(link, *table, std::move(guard));
        // The table goes with the chain.
        table->setParent(chain.get());
        return chain;
    },
    [](WindowChain& chain) { As<events::EventReadChain>(chain).ReadLastEvents("5"); },
    [](WindowChain& chain) {
        return As<events::EventReadChain>(chain).RecordsRead() == 5 && !chain.IsRunning();
    },
    1,
    {},
    {},
    std::nullopt,
    [](sim::ControllerState& controller) { controller.events.Fill(30, 0, 1); }};
// --- End of event reads --------------------------------------------------------------------

const ChainCase Chains[] = {
    {"Functions",
     [](link::CommLink& link, LinkGuard guard) {
         return std::make_unique<FunctionsChain>(link, std::move(guard));
     },
     [](WindowChain& chain) { As<FunctionsChain>(chain).Read(); },
     [](WindowChain& chain) {
         return As<FunctionsChain>(chain).Status() == CurrentSettingsStatus::Read;
     },
     1,
     [](WindowChain& chain) {
         auto& functions = As<FunctionsChain>(chain);
         functions.SetFunction(0, !functions.Function(0));
         functions.Write();
     },
     QStringLiteral("F204"), Stepper{ReadRegisters, {0x02}}},
    {"Problems",
     [](link::CommLink& link, LinkGuard guard) {
         return std::make_unique<ProblemsChain>(link, std::move(guard));
     },
     [](WindowChain& chain) { As<ProblemsChain>(chain).Read(); },
     [](WindowChain& chain) {
         return As<ProblemsChain>(chain).Status() == CurrentSettingsStatus::Read;
     },
     1,
     {},
     {},
     std::nullopt},
    {"Clock",
     [](link::CommLink& link, LinkGuard guard) {
         auto chain = std::make_unique<ClockChain>(link, std::move(guard));
         ClockChain* clock = chain.get();
         QObject::connect(clock, &ClockChain::ClockRead, clock,
                          [clock] { clock->setProperty("clockReads", ClockReads(*clock) + 1); });
         return chain;
     },
     [](WindowChain& chain) { As<ClockChain>(chain).Read(); },
     [](WindowChain& chain) { return ClockReads(chain) == 1; }, 1,
     [](WindowChain& chain) {
         As<ClockChain>(chain).Write({QDate(2026, 3, 14), QTime(9, 26, 53)});
     },
     QStringLiteral("F9"), std::nullopt},
    {"Parameters",
     [](link::CommLink& link, LinkGuard guard) {
         auto chain = std::make_unique<ParametersChain>(link, std::move(guard));
         chain->Open(KeyPositions(), 0);
         return chain;
     },
     [](WindowChain& chain) { As<ParametersChain>(chain).Read(); },
     [](WindowChain& chain) {
         return As<ParametersChain>(chain).Status() == ParametersStatus::Read;
     },
     1,
     [](WindowChain& chain) {
         auto& parameters = As<ParametersChain>(chain);
         parameters.SetDoorOpenTime(QStringLiteral("20"));
         parameters.SetBuzzerTime(QStringLiteral("10"));
         parameters.SetRelockTime(QStringLiteral("5"));
         parameters.SetKeyPosition(0);
         parameters.SetUnlockButton(!parameters.Entries().unlockButton);
         parameters.Write();
     },
     QStringLiteral("F20D"), Stepper{ReadRegisters, {0x07}}},
    {"Maintenance",
     [](link::CommLink& link, LinkGuard guard) {
         return std::make_unique<MaintenanceChain>(link, std::move(guard));
     },
     [](WindowChain& chain) { As<MaintenanceChain>(chain).ReadAll(); },
     [](WindowChain& chain) {
         const auto& maintenance = As<MaintenanceChain>(chain);
         return maintenance.ReadCounter() == 63 &&
                !maintenance.FieldTexts()[CriterionField(CriteriaCount)].isEmpty();
     },
     2, [](WindowChain& chain) { As<MaintenanceChain>(chain).RequestService(ClearErrorsFlag); },
     QStringLiteral("F204"), Stepper{ReadRegisters, {0x10}}},
    // --- Key operations ---
    KeyOperationsCase,
    // --- Event reads ---
    EventReadsCase,
};

// Pairs every command the link placed with its end: a slot ends once before it is placed again.
struct EndTally {
    explicit EndTally(link::CommLink& link) {
        QObject::connect(&link, &link::CommLink::CommandPlaced, [this](int slot) {
            twice += open[slot]++;
            ++placed;
        });
        QObject::connect(&link, &link::CommLink::CommandEnded, [this](int slot, bool answered) {
            if (slot < 0)
                return; // refused: it ended as it was submitted
            ++(answered ? this->answered : failed);
            if (open[slot]-- != 1)
                ++twice;
        });
    }
    int Open() const {
        int count = 0;
        for (const auto& [slot, taken] : open)
            count += taken;
        return count;
    }

    std::map<int, int> open;
    int placed = 0;
    int answered = 0;
    int failed = 0;
    int twice = 0;
};

class ChainContractTest : public LinkedChainFixture,
                          public ::testing::WithParamInterface<ChainCase> {
protected:
    void SetUp() override { chain = GetParam().make(link, linkEstablished); }

    void TearDown() override {
        LinkedChainFixture::TearDown();
        chain.reset();
    }

    ::testing::AssertionResult ConnectWith(std::vector<sim::FaultRule> faults = {}) {
        sim::SimulatorOptions options;
        options.pacing = false;
        options.faults = std::move(faults);
        if (GetParam().controller)
            GetParam().controller(options.state);
        return Connect(std::move(options));
    }

    void Read() { GetParam().read(*chain); }
    bool WaitForReadEnd() {
        return WaitUntil([&] { return !chain->IsRunning(); });
    }
    // Lets replies still on the line arrive.
    static void Settle() {
        WaitUntil([] { return false; }, 600);
    }

    std::unique_ptr<WindowChain> chain;
    EndTally ends{link};
    OrderedDialogs ordered{link};
    dialogs::ScopedDialogs scopedOrdered{ordered};
};

TEST_P(ChainContractTest, ALostReplyClosesTheWaitQuietlyAndTheNextRunReadsEverything) {
    ASSERT_TRUE(ConnectWith({sim::FaultRule{sim::FaultKind::NoEcho, 1}}));
    Read();
    // The link gives up on the exchange and closes whatever wait dialog is up.
    ASSERT_TRUE(WaitUntil([&] { return ordered.closeRequests > 0; }));
    Settle();
    EXPECT_TRUE(ordered.problems.isEmpty());

    Read();
    ASSERT_TRUE(WaitUntil([&] { return GetParam().readComplete(*chain); }));
    Settle();
    EXPECT_TRUE(ordered.problems.isEmpty());
    EXPECT_FALSE(ordered.IsWaitShown());
}

TEST_P(ChainContractTest, AnUnexpectedStepClosesTheWaitBeforeOneMessageShownAfterTheHandOff) {
    if (!GetParam().stepper)
        GTEST_SKIP() << "the chain has no step counter";
    ASSERT_TRUE(ConnectWith());
    const Stepper& stepper = *GetParam().stepper;
    const int stepperSlot =
        link.SubmitCommand(link.AddressBytes(), stepper.payload, stepper.command);
    ASSERT_GE(stepperSlot, 0);
    // The chain's first command takes the next slot; its reply is the unexpected step.
    ordered.watchedSlot = stepperSlot + 1;
    Read();
    ASSERT_TRUE(WaitUntil([&] { return !ordered.problems.isEmpty(); }));
    Settle();

    EXPECT_EQ(ordered.problems, QStringList{ReadError}) << "one message, and only one";
    EXPECT_FALSE(ordered.problemInHandOff) << "the communication thread waited on the user";
    const auto closed = ordered.events.indexOf(QStringLiteral("wait closed"));
    ASSERT_GE(closed, 0);
    EXPECT_LT(closed, ordered.events.indexOf(ReadError));
    EXPECT_FALSE(ordered.IsWaitShown());
    EXPECT_FALSE(chain->IsRunning());
}

TEST_P(ChainContractTest, ClosingTheWindowStopsAReadAndTheNextWindowReadsEverything) {
    ASSERT_TRUE(ConnectWith());
    Read();
    chain->Detach();
    EXPECT_FALSE(ordered.IsWaitShown()) << "the wait dialog goes with its window";
    Settle();
    EXPECT_EQ(SentCommands().size(), GetParam().firstCommands) << "the read went on";
    EXPECT_TRUE(ordered.problems.isEmpty());
    EXPECT_FALSE(chain->IsRunning());

    chain->Attach(nullptr);
    Read();
    ASSERT_TRUE(WaitUntil([&] { return GetParam().readComplete(*chain); }));
    EXPECT_TRUE(WaitForReadEnd());
    Settle();
    EXPECT_TRUE(ordered.problems.isEmpty());
    EXPECT_FALSE(ordered.IsWaitShown());
}

TEST_P(ChainContractTest, ClosingTheWindowLetsAStartedWriteRunToItsLastRegister) {
    if (!GetParam().write)
        GTEST_SKIP() << "the chain only reads";
    ASSERT_TRUE(ConnectWith());
    Read();
    ASSERT_TRUE(WaitUntil([&] { return GetParam().readComplete(*chain); }));
    ASSERT_TRUE(WaitForReadEnd());

    GetParam().write(*chain);
    ASSERT_TRUE(chain->IsRunning());
    chain->Detach();
    ASSERT_TRUE(WaitUntil([&] { return !chain->IsRunning(); }));
    Settle();
    ASSERT_FALSE(SentCommands().isEmpty());
    EXPECT_TRUE(SentCommands().constLast().startsWith(GetParam().lastWrite))
        << SentCommands().join(u' ').toStdString();
    EXPECT_TRUE(ordered.problems.isEmpty());
    EXPECT_FALSE(ordered.IsWaitShown());
}

TEST_P(ChainContractTest, RepliesToAnEarlierRunAreIgnored) {
    ASSERT_TRUE(ConnectWith());
    Read();
    Read();
    ASSERT_TRUE(WaitUntil([&] { return GetParam().readComplete(*chain); }));
    EXPECT_TRUE(WaitForReadEnd());
    Settle();
    EXPECT_TRUE(ordered.problems.isEmpty()) << ordered.problems.join(u' ').toStdString();
    EXPECT_TRUE(GetParam().readComplete(*chain));
    EXPECT_FALSE(ordered.IsWaitShown());
}

TEST_P(ChainContractTest, EveryCommandEndsExactlyOnce) {
    // A lost reply, a garbled one, then the connection closed under a write (or a read).
    ASSERT_TRUE(ConnectWith({sim::FaultRule{sim::FaultKind::NoEcho, 1},
                             sim::FaultRule{sim::FaultKind::ShortReply, 3}}));
    const auto readDone = [&] { return GetParam().readComplete(*chain) && !chain->IsRunning(); };
    // As a person presses "Прочети" again after a read the line spoiled.
    for (int attempt = 0; attempt < 4 && !readDone(); ++attempt) {
        const int failedBefore = ends.failed;
        Read();
        WaitUntil([&] { return readDone() || ends.failed > failedBefore; });
        Settle();
    }
    ASSERT_TRUE(readDone());
    if (GetParam().write)
        GetParam().write(*chain);
    else
        Read();
    ASSERT_GT(ends.Open(), 0) << "commands wait on the link as it closes";
    link.RequestTermination();
    ASSERT_TRUE(WaitUntil([&] { return !link.IsConnected(); }));
    Settle();

    EXPECT_EQ(ends.twice, 0) << "a command ended twice";
    EXPECT_EQ(ends.Open(), 0) << "a command never ended";
    EXPECT_EQ(ends.answered + ends.failed - ends.placed, 0);
    EXPECT_GE(ends.failed, 2);
    if (GetParam().write) {
        EXPECT_FALSE(chain->IsRunning()) << "the write heard that the link let its commands go";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChain, ChainContractTest, ::testing::ValuesIn(Chains),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace zrt::config::test
