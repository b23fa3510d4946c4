// The simulated event memory: records and the pointer with its wrap, the queue 31 hands out, the
// commands 31, 32 and 33 as the controller answers them, the events of the program's own
// commands, the fill at start and its options.
#include "CommandFamilies.h"
#include "Controller.h"
#include "EventMemoryOptions.h"

#include <QCommandLineParser>
#include <gtest/gtest.h>

namespace zrt::sim {
namespace {

using Record = EventMemory::Record;

constexpr EventTime Example{2012, 12, 10, 10, 17, 56};

// The reply data of a request, through the controller as the simulator runs it.
Bytes Answer(Controller& controller, std::uint8_t command, const Bytes& payload) {
    // The reply is cut down to its data by dropping the first three bytes and the last one. ASSERT
    // macros need a void function, so a missing reply is reported with EXPECT and the helper
    // returns empty data by hand.
    const std::optional<Bytes> reply =
        controller.Answer(protocol::BuildFrame(command, protocol::DefaultAddress, payload));
    EXPECT_TRUE(reply.has_value());
    if (!reply)
        return {};
    return Bytes(reply->begin() + 3, reply->end() - 1);
}

TEST(SimEventMemory, RecordsPackTheDateAsTheProgramDecodesIt) {
    // The first half packs the date as 7 bits of year since 2000, 4 of month and 5 of day: 12, 12,
    // 10 give 0x198A. The second packs 5 bits of hour, 6 of minute and 5 of half seconds: 10, 17,
    // 28 give 0x523C. Seconds therefore keep a resolution of two.
    EXPECT_EQ(PackEventTime(Example), (std::array<std::uint8_t, 4>{0x19, 0x8A, 0x52, 0x3C}));
    EventMemory memory;
    memory.Add(0x47, 42, Example);
    // A record is its address, high byte first, the mark 0xA5 for a written record, four time
    // bytes, the event code and the key, high byte first; 0x2A is key 42.
    EXPECT_EQ(memory.RecordAt(0),
              (Record{0x00, 0x00, 0xA5, 0x19, 0x8A, 0x52, 0x3C, 0x47, 0x00, 0x2A}));
    // An unwritten record still carries its own address; only the eight bytes after it are 0xFF.
    EXPECT_EQ(memory.RecordAt(1),
              (Record{0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(memory.RecordAt(10002)[2], 0xFF);
    EXPECT_EQ(memory.Pointer(), 1);
}

TEST(SimEventMemory, ThePointerWrapsAndTheOldestUndeliveredEventsAreLost) {
    EventMemory memory;
    // Two events more than the memory holds: the pointer runs past the end and stops at 2, and the
    // undelivered count stays capped at RecordCount.
    for (int i = 0; i < EventMemory::RecordCount + 2; ++i)
        memory.Add(static_cast<std::uint8_t>(i % 2 == 0 ? 0x30 : 0x31), 0, Example);
    EXPECT_EQ(memory.Pointer(), 2);
    EXPECT_EQ(memory.Undelivered(), EventMemory::RecordCount);
    EXPECT_EQ(memory.RecordAt(10001)[2], 0xA5);
    // The first two records were written again: the oldest new event is now at address 2.
    const Bytes first = memory.TakeNewEvents();
    EXPECT_EQ(first[0], 0x00);
    EXPECT_EQ(first[1], 0x02);
}

TEST(SimEventMemory, NewEventsComeTwoAReplyThenNoRecord) {
    Controller controller{ControllerState{}};
    EventMemory& memory = controller.State().events;
    for (int i = 0; i < 3; ++i)
        memory.Add(0x01, static_cast<std::uint16_t>(i + 1), Example);
    // Marks all three added events as new, so that command 31 has an odd number to hand out.
    memory.KeepUndelivered(3);
    const Bytes two = Answer(controller, 0x31, {0x00});
    // A reply has room for two records of ten bytes, so bytes 9 and 19 are the low key bytes of
    // the first and the second.
    ASSERT_EQ(two.size(), 20u);
    EXPECT_EQ(two[9], 1);
    EXPECT_EQ(two[19], 2);
    const Bytes one = Answer(controller, 0x31, {0x00});
    EXPECT_EQ(one[9], 3);
    // The third event has no partner, so the second half of the reply, from byte 10 on, is filled
    // with 0xFF.
    EXPECT_EQ(one[10], 0xFF);
    EXPECT_EQ(one[11], 0xFF);
    const Bytes none = Answer(controller, 0x31, {0x00});
    EXPECT_EQ(none, Bytes(20, 0xFF));
    // Handing events out empties the queue but does not move the memory's pointer, which still
    // stands at 3.
    EXPECT_EQ(Answer(controller, 0x33, {0x00}), (Bytes{0x00, 0x03}));
}

TEST(SimEventMemory, RecordReadsAndTheMisaddressedRecord) {
    Controller controller{ControllerState{}};
    EventMemory& memory = controller.State().events;
    for (int i = 0; i < 10; ++i)
        memory.Add(0x30, 0, Example);
    memory.misaddressed = 7;
    EXPECT_EQ(Answer(controller, 0x32, {0x00, 0x06, 0x00})[1], 6);
    // The record asked for at address 7 answers with address 8 while still carrying the written
    // mark, so only a comparison of addresses can tell that it is the wrong one. Address 6 before
    // it is not affected.
    const Bytes seventh = Answer(controller, 0x32, {0x00, 0x07, 0x00});
    EXPECT_EQ(seventh[1], 8);
    EXPECT_EQ(seventh[2], 0xA5);
    // 0x27 0x11 is address 10001, which nothing has written here, so the mark is 0xFF.
    EXPECT_EQ(Answer(controller, 0x32, {0x27, 0x11, 0x00})[2], 0xFF);
}

TEST(SimEventMemory, TheProgramsCommandsLeaveTheirEvents) {
    Controller controller{ControllerState{}};
    // The payload 0x00 0x29 is 41 while the event names key 42: the command counts keys from zero,
    // the record from one.
    Answer(controller, 0x68, {0x00, 0x29, 0x00});
    Answer(controller, 0x52, {0x00});
    EventMemory& memory = controller.State().events;
    ASSERT_EQ(memory.Pointer(), 2);
    EXPECT_EQ(memory.RecordAt(0)[7], 0x52);
    EXPECT_EQ(memory.RecordAt(0)[9], 42);
    EXPECT_EQ(memory.RecordAt(1)[7], 0x53);
    EXPECT_EQ(memory.Undelivered(), 2);

    // The clock: the old date, then the new one as the program set it.
    CommandTable table;
    // The registered handler does nothing, so both events below come from what RecordProgramEvents
    // adds to the command. It is called after Register, when the table already has a handler for
    // 0xF9.
    table.Register(0xF9, 7, [](ControllerState&, const Bytes&) { return Bytes{}; });
    RecordProgramEvents(table);
    ControllerState state;
    // The year is sent without its century, so 12 has to become 2012. Bytes 3 and 4 of the second
    // record are then the same 0x198A as in the packed example.
    table.Find(0xF9)->handler(state, {12, 12, 10, 2, 10, 17, 56});
    ASSERT_EQ(state.events.Pointer(), 2);
    EXPECT_EQ(state.events.RecordAt(0)[7], 0x50);
    const Record set = state.events.RecordAt(1);
    EXPECT_EQ(set[7], 0x51);
    EXPECT_EQ(set[3], 0x19);
    EXPECT_EQ(set[4], 0x8A);
    EXPECT_EQ(state.events.Now().year, 2012);
}

TEST(SimEventMemory, FillMixesEventsAndKeysAndKeepsTheLastOnesNew) {
    EventMemory memory;
    memory.Fill(500, 12, 3);
    EXPECT_EQ(memory.Pointer(), 500);
    EXPECT_EQ(memory.Undelivered(), 12);
    int withKey = 0;
    int previous = -1;
    for (int address = 0; address < 500; ++address) {
        const Record record = memory.RecordAt(address);
        ASSERT_EQ(record[2], 0xA5);
        const int key = record[8] << 8 | record[9];
        EXPECT_LE(key, 60);
        withKey += key > 0 ? 1 : 0;
        // The packed time has the year in its highest bits and the seconds in its lowest, so
        // comparing the numbers compares the times. Starting from -1 lets the first record pass.
        const int stamp = record[3] << 24 | record[4] << 16 | record[5] << 8 | record[6];
        EXPECT_GE(stamp, previous);
        previous = stamp;
    }
    // The bounds are wide on purpose: they ask only for a mix of events with and without a key,
    // not for an exact share.
    EXPECT_GT(withKey, 100);
    EXPECT_LT(withKey, 450);
}

TEST(SimEventMemory, OptionsFillTheMemoryAndRefuseBadValues) {
    struct Case {
        QStringList arguments;
        bool ok;
    };
    // Each refused case has a single bad value. 10002 lies just past address 10001, the last one
    // read in the tests above.
    const Case cases[] = {
        {{"--events", "20", "--new-events", "5"}, true},
        {{"--events", "-1"}, false},
        {{"--new-events", "x"}, false},
        {{"--door-events", "fast"}, false},
        {{"--misaddressed-event", "10002"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QCommandLineParser parser;
        AddEventMemoryOptions(parser);
        // The first entry stands for the program's name, which QCommandLineParser skips. Parsing
        // succeeds for the bad values too, since the options themselves are known; refusing them
        // is left to ReadEventMemoryOptions.
        ASSERT_TRUE(parser.parse(QStringList{"zrt-sim"} + c.arguments));
        EventMemory memory;
        QString error;
        EXPECT_EQ(ReadEventMemoryOptions(parser, 1, memory, &error), c.ok);
        EXPECT_EQ(error.isEmpty(), c.ok);
        if (c.ok) {
            EXPECT_EQ(memory.Pointer(), 20);
            EXPECT_EQ(memory.Undelivered(), 5);
        }
    }
}

} // namespace
} // namespace zrt::sim
