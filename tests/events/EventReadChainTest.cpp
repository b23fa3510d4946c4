// The three reads of the event memory against the simulator, through the real link: their end
// conditions, the addresses they ask for, "Стоп", refusals, and what a failed exchange leaves.
#include "EventsFixture.h"
#include "SimProcess.h"

namespace zrt::events::test {
namespace {

TEST(EventReadChain, NewEventsEndWithNoRecordOrAReplyWithoutEvents) {
    struct Case {
        int fresh;
        int rows;
        int sent; // 31 commands: each reply with an event asks again
    };
    // Two records a reply; the reply whose first record is FF FF ends the read.
    const Case cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 2}, {5, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fresh);
        ConnectedChain memory(MemoryOptions(8, c.fresh));
        ASSERT_TRUE(memory.Connect());
        ASSERT_EQ(memory.chain.ReadNewEvents(), StartResult::Started);
        ASSERT_TRUE(memory.WaitForEnd());
        EXPECT_EQ(memory.table.Count(), c.rows);
        EXPECT_EQ(memory.Sent(QStringLiteral("31")), c.sent);
        EXPECT_EQ(memory.ended, 1);
        EXPECT_EQ(memory.chain.Mode(), ReadMode::NewEvents);
        for (int row = 0; row < memory.table.Count(); ++row)
            EXPECT_EQ(memory.table.Row(row)[ColumnNumber], QString::number(row + 1));
    }
}

TEST(EventReadChain, TwoReadsOfNewEventsAppend) {
    sim::SimulatorOptions options = MemoryOptions(8, 3);
    options.state.events.SetDoorEventRate(1200);
    ConnectedChain memory(std::move(options));
    ASSERT_TRUE(memory.Connect());
    ASSERT_EQ(memory.chain.ReadNewEvents(), StartResult::Started);
    ASSERT_TRUE(memory.WaitForEnd());
    const int first = memory.table.Count();
    ASSERT_GE(first, 3);
    const EventRow firstRow = memory.table.Row(0);
    // The door keeps going; the controller now has new events again.
    WaitUntil([] { return false; }, 300);
    ASSERT_EQ(memory.chain.ReadNewEvents(), StartResult::Started);
    ASSERT_TRUE(memory.WaitForEnd());
    ASSERT_GT(memory.table.Count(), first);
    EXPECT_EQ(memory.table.Row(0), firstRow);
    for (int row = 0; row < memory.table.Count(); ++row)
        EXPECT_EQ(memory.table.Row(row)[ColumnNumber], QString::number(row + 1));
    EXPECT_EQ(memory.table.Row(first)[ColumnGroup].isEmpty(), false);

    // Any other read empties the table first.
    ASSERT_EQ(memory.chain.ReadLastEvents(QStringLiteral("1")), StartResult::Started);
    ASSERT_TRUE(memory.WaitForEnd());
    EXPECT_LE(memory.table.Count(), 2);
    EXPECT_EQ(memory.table.Row(0)[ColumnNumber], QStringLiteral("1"));
}

// The controller counts every record a 31 reply carries as delivered, even when the user has
// started another read before the reply came; the next read of new events shows them.
TEST(EventReadChain, NewEventsAnsweredAfterAnotherReadStartedComeWithTheNextReadOfNewEvents) {
    testsim::SimProcess simulator(
        {"--no-pacing", "--events", "20", "--new-events", "6", "--seed", "3"});
    ASSERT_TRUE(simulator.IsReady()) << simulator.ErrorText().toStdString();
    link::CommHistory history;
    link::CommLink link{history};
    EventTableModel table;
    EventReadChain chain{link, table, [] { return true; }};
    chain.SetClockSwitch([] { return true; });
    ASSERT_TRUE(ConnectLink(link, simulator.LinkPath().toStdString()));

    // The first 31 is still unanswered when the user switches to the whole memory.
    ASSERT_EQ(chain.ReadNewEvents(), StartResult::Started);
    ASSERT_EQ(chain.ReadWholeMemory(), StartResult::Started);
    ASSERT_TRUE(WaitUntil([&] { return chain.RecordsRead() >= 3; }));
    ASSERT_EQ(chain.ReadNewEvents(), StartResult::Started);
    ASSERT_TRUE(WaitUntil([&] { return !chain.Waiting(); }));
    EXPECT_EQ(chain.NewEventsWaiting(), 0);
    const std::vector<EventRow> fresh = table.Rows();

    // The six events the controller held as new are the last six of its memory.
    ASSERT_EQ(chain.ReadLastEvents(QStringLiteral("6")), StartResult::Started);
    ASSERT_TRUE(WaitUntil([&] { return !chain.Waiting(); }));
    const std::vector<EventRow> last = table.Rows();
    ASSERT_EQ(fresh.size(), 6U);
    ASSERT_EQ(last.size(), 6U);
    for (std::size_t row = 0; row < fresh.size(); ++row) {
        SCOPED_TRACE(row);
        for (const EventColumn column : {ColumnNumber, ColumnTime, ColumnGroup, ColumnKey})
            EXPECT_EQ(fresh[row][column], last[row][column]);
    }
    link.RequestTermination();
    WaitUntil([&] { return !link.IsConnected(); });
}

// Closing the window stops a read of new events, but the records of the 31 reply on its way are
// the controller's to forget: they stay in the table, and the next read goes on after them.
TEST(EventReadChain, ClosingTheWindowKeepsTheNewEventsOfTheReplyOnItsWay) {
    ConnectedChain memory(MemoryOptions(8, 6));
    ASSERT_TRUE(memory.Connect());
    ASSERT_EQ(memory.chain.ReadNewEvents(), StartResult::Started);
    memory.chain.Detach();
    EXPECT_FALSE(memory.chain.Waiting());
    ASSERT_TRUE(WaitUntil([&] { return memory.table.Count() == 2; }));
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(memory.Sent(QStringLiteral("31")), 1);
    EXPECT_EQ(memory.table.Count(), 2);
    EXPECT_FALSE(memory.chain.Reading());

    memory.chain.Attach(nullptr);
    ASSERT_EQ(memory.chain.ReadNewEvents(), StartResult::Started);
    ASSERT_TRUE(memory.WaitForEnd());
    ASSERT_EQ(memory.table.Count(), 6);
    for (int row = 0; row < memory.table.Count(); ++row)
        EXPECT_EQ(memory.table.Row(row)[ColumnNumber], QString::number(row + 1));
    EXPECT_EQ(memory.ended, 1) << "only the read that ran to its end";
}

// A read started while another still waits for its reply replaces it: the earlier reply, a
// record or the pointer, neither joins the table nor places a command.
TEST(EventReadChain, RepliesToAReadThatAnotherReplacedAreIgnored) {
    for (const bool wholeFirst : {true, false}) {
        SCOPED_TRACE(wholeFirst ? "the whole memory, then the last five" : "the last five, twice");
        ConnectedChain memory(MemoryOptions(30));
        ASSERT_TRUE(memory.Connect());
        ASSERT_EQ(wholeFirst ? memory.chain.ReadWholeMemory()
                             : memory.chain.ReadLastEvents(QStringLiteral("5")),
                  StartResult::Started);
        ASSERT_EQ(memory.chain.ReadLastEvents(QStringLiteral("5")), StartResult::Started);
        ASSERT_TRUE(memory.WaitForEnd());
        WaitUntil([] { return false; }, 200);
        QList<int> expected{25, 26, 27, 28, 29, 30};
        if (wholeFirst)
            expected.prepend(0);
        EXPECT_EQ(memory.RecordAddressesRead(), expected);
        EXPECT_EQ(memory.table.Count(), 5);
        EXPECT_EQ(memory.table.Row(0)[ColumnNumber], QStringLiteral("1"));
        EXPECT_EQ(memory.ended, 1);
    }
}

TEST(EventReadChain, LastEventsAskFromPointerMinusNUpToThePointer) {
    struct Case {
        int events;
        const char* count;
        int firstAddress;
        int rows;
    };
    // The record at the pointer holds no event yet and ends the read; addresses do not wrap.
    const Case cases[] = {{5, "10", 0, 5}, {300, "10", 290, 10}, {300, " 0 ", 300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        ConnectedChain memory(MemoryOptions(c.events));
        ASSERT_TRUE(memory.Connect());
        ASSERT_EQ(memory.chain.ReadLastEvents(QString::fromUtf8(c.count)), StartResult::Started);
        ASSERT_TRUE(memory.WaitForEnd());
        QList<int> expected;
        for (int address = c.firstAddress; address <= c.events; ++address)
            expected.append(address);
        EXPECT_EQ(memory.RecordAddressesRead(), expected);
        EXPECT_EQ(memory.Sent(QStringLiteral("33")), 1);
        EXPECT_EQ(memory.chain.CurPoint(), c.events);
        EXPECT_EQ(memory.table.Count(), c.rows);
        const auto& lines = memory.history.Lines();
        const bool logged = std::find(lines.begin(), lines.end(),
                                      ReadedAddressLine(c.events - 1, c.events)) != lines.end();
        EXPECT_EQ(logged, c.rows > 0);
    }
}

TEST(EventReadChain, WholeMemoryReadsEveryAddressAndSkipsEmptyRecords) {
    ConnectedChain memory(MemoryOptions(12));
    ASSERT_TRUE(memory.Connect());
    ASSERT_EQ(memory.chain.ReadWholeMemory(), StartResult::Started);
    ASSERT_TRUE(memory.WaitForEnd(120000));
    const QList<int> addresses = memory.RecordAddressesRead();
    ASSERT_EQ(addresses.size(), 10002);
    EXPECT_EQ(addresses.front(), 0);
    EXPECT_EQ(addresses.back(), 10001);
    EXPECT_EQ(memory.table.Count(), 12);
    EXPECT_EQ(memory.chain.RecordsRead(), 12);
}

TEST(EventReadChain, AnAddressMismatchEndsTheWholeReadSilently) {
    sim::SimulatorOptions options = MemoryOptions(20);
    options.state.events.misaddressed = 7;
    ConnectedChain memory(std::move(options));
    ASSERT_TRUE(memory.Connect());
    ASSERT_EQ(memory.chain.ReadWholeMemory(), StartResult::Started);
    ASSERT_TRUE(memory.WaitForEnd());
    EXPECT_EQ(memory.RecordAddressesRead(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(memory.table.Count(), 7);
    EXPECT_EQ(memory.ended, 1);
}

TEST(EventReadChain, StopEndsEachReadAndKeepsTheRows) {
    enum class Read { New, Whole, Last };
    for (const Read read : {Read::New, Read::Whole, Read::Last}) {
        SCOPED_TRACE(static_cast<int>(read));
        // A memory one short of full: the pointer has not wrapped to 0.
        ConnectedChain memory(MemoryOptions(10001, 10001));
        ASSERT_TRUE(memory.Connect());
        const StartResult started = read == Read::New     ? memory.chain.ReadNewEvents()
                                    : read == Read::Whole ? memory.chain.ReadWholeMemory()
                                                          : memory.chain.ReadLastEvents("9000");
        ASSERT_EQ(started, StartResult::Started);
        ASSERT_TRUE(WaitUntil([&] { return memory.table.Count() >= 20; }));
        memory.chain.Stop();
        const int atStop = memory.table.Count();
        const int sentAtStop = memory.SentFrames().size();
        ASSERT_TRUE(memory.WaitForEnd());
        WaitUntil([] { return false; }, 200);
        // Only the command in flight is answered; a 31 reply still brings its two records.
        EXPECT_LE(memory.SentFrames().size(), sentAtStop + 1);
        EXPECT_GE(memory.table.Count(), atStop);
        EXPECT_LE(memory.table.Count(), atStop + (read == Read::New ? 2 : 0));
        EXPECT_EQ(memory.ended, 1);
        EXPECT_LT(memory.table.Count(), 1000);
    }
}

TEST(EventReadChain, RefusedStartsSendNothing) {
    ConnectedChain memory(MemoryOptions(20));
    ASSERT_TRUE(memory.Connect());
    for (const char* count : {"abc", "-1", "1.5", "", " ", "1 0", "+3", "0x10"}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(memory.chain.ReadLastEvents(QString::fromUtf8(count)), StartResult::BadCount);
    }
    memory.linkEstablished = false;
    EXPECT_EQ(memory.chain.ReadNewEvents(), StartResult::NoLink);
    EXPECT_EQ(memory.chain.ReadWholeMemory(), StartResult::NoLink);
    EXPECT_EQ(memory.chain.ReadLastEvents(QStringLiteral("10")), StartResult::NoLink);
    WaitUntil([] { return false; }, 100);
    EXPECT_TRUE(memory.SentFrames().isEmpty());
    EXPECT_EQ(memory.chain.Mode(), ReadMode::None);
    EXPECT_EQ(ParseEventCount(QStringLiteral("99999999999999")), std::numeric_limits<int>::max());
    EXPECT_EQ(ParseEventCount(QStringLiteral("007")), 7);
}

TEST(EventReadChain, AFailedExchangeEndsTheReadWithItsRows) {
    sim::SimulatorOptions options = MemoryOptions(20);
    options.faults.push_back({sim::FaultKind::ShortReply, 5});
    ConnectedChain memory(std::move(options));
    ASSERT_TRUE(memory.Connect());
    ASSERT_EQ(memory.chain.ReadWholeMemory(), StartResult::Started);
    ASSERT_TRUE(memory.WaitForEnd());
    EXPECT_EQ(memory.table.Count(), 4);
    EXPECT_EQ(memory.RecordAddressesRead(), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(memory.chain.Reading());
}

} // namespace
} // namespace zrt::events::test
