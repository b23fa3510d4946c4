// The slot table and the routing keys on their own: which row a command takes, which the thread
// serves, and which decoder row a sent frame finds.
#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "link/core/CommandSlots.h"
#include "link/core/ReplyDecoder.h"

namespace zrt::link {
namespace {

// Exercises the slot table, the routing key, the decoder's registry and the reply byte count
// directly, with hand-built frames and replies written as hex text. The slot tests take rows
// through submit, take and free, and compare the row numbers handed back. The decoder tests
// register rows under a command byte, with or without a selecting data byte, then look them up
// with a sent frame and run the update found. How a second owner of a code is turned away depends
// on the build, so only one of the two tests for it is compiled.
protocol::Bytes Frame(std::uint8_t command, protocol::Bytes payload = {0x00}) {
    return protocol::BuildFrame(command, protocol::DefaultAddress, payload);
}

TEST(CommandSlots, LowestFreeRowIsTakenAndLowestPendingServed) {
    CommandSlots table;
    EXPECT_EQ(table.Submit(Frame(0x21), {}), 0);
    EXPECT_EQ(table.Submit(Frame(0x22), {}), 1);
    EXPECT_EQ(table.Submit(Frame(0x23), {}), 2);
    EXPECT_EQ(table.TakeNext(), 0);
    EXPECT_EQ(table.Slot(0).status, SlotStatus::Processing);
    EXPECT_EQ(table.TakeNext(), 1);
    // Row 0 is freed while row 2 still waits. The next submit therefore gets 0 rather than 3, and
    // is served before row 2 although it arrived later: the row number decides, not the order of
    // arrival.
    table.Free(0);
    EXPECT_EQ(table.Slot(0).status, SlotStatus::Free);
    EXPECT_TRUE(table.Slot(0).frame.empty());
    EXPECT_EQ(table.Submit(Frame(0x24), {}), 0);
    // Rows 0 and 2 wait. Row 1 was taken and never freed, so it is Processing and not counted.
    EXPECT_EQ(table.PendingCount(), 2);
    EXPECT_EQ(table.TakeNext(), 0);
    EXPECT_EQ(table.TakeNext(), 2);
    EXPECT_EQ(table.TakeNext(), -1);
    EXPECT_EQ(table.PendingCount(), 0);
}

TEST(CommandSlots, FreeingAPendingRowKeepsTheCount) {
    CommandSlots table;
    table.Submit(Frame(0x21), [](const std::string&) {});
    // The row was never taken, so Free itself has to lower the count; otherwise it would stay at 1
    // with no row left to serve.
    table.Free(0);
    EXPECT_EQ(table.PendingCount(), 0);
    EXPECT_FALSE(table.Slot(0).action);
    EXPECT_EQ(table.TakeNext(), -1);
}

TEST(CommandSlots, StatusTexts) {
    EXPECT_STREQ(SlotStatusText(SlotStatus::Free), "free");
    EXPECT_STREQ(SlotStatusText(SlotStatus::Pending), "pending");
    EXPECT_STREQ(SlotStatusText(SlotStatus::Processing), "pocessing");
}

TEST(RouteKeyOfFrame, FirstDataByteSelectsOnlyFor02AndF2) {
    EXPECT_EQ(RouteKeyOfFrame(Frame(0x02, {0x07})), (RouteKey{0x02, 0x07}));
    EXPECT_EQ(RouteKeyOfFrame(Frame(0xF2, {0x04, 0x80, 0x00})), (RouteKey{0xF2, 0x04}));
    // The data byte 0x09 is left out of the key, so frames of 57 share one row whatever data they
    // carry.
    EXPECT_EQ(RouteKeyOfFrame(Frame(0x57, {0x09})), (RouteKey{0x57, std::nullopt}));
    // 02 without a register byte, and a frame too short to hold a command, have no key.
    EXPECT_EQ(RouteKeyOfFrame(Frame(0x02, {})), std::nullopt);
    EXPECT_EQ(RouteKeyOfFrame({0xA5, 0xA5, 0x00}), std::nullopt);
}

// Records the critical messages of a scope: a second owner of a code must be reported.
class CriticalMessages {
public:
    CriticalMessages() : previous_(qInstallMessageHandler(&Record)) { messages().clear(); }
    ~CriticalMessages() { qInstallMessageHandler(previous_); }
    // Static because a Qt message handler is a plain function pointer and cannot carry an object.
    // The constructor clears the list so that each scope counts from zero.
    static std::vector<QString>& messages() {
        static std::vector<QString> recorded;
        return recorded;
    }

private:
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg)
            messages().push_back(text);
    }
    // The handler is process-wide, so the one found on entry is put back on exit, and nested
    // scopes must end in reverse order.
    QtMessageHandler previous_;
};

TEST(ReplyDecoder, RowsAreFoundByTheirCode) {
    ReplyDecoder decoder;
    EXPECT_TRUE(decoder.RegisterRow(0x02, 0x07, DecoderRow{1, {}}));
    // The shape of the code must match the key its frames produce: 02 needs a selecting byte and
    // 21 must not have one. A row stored in the other shape would match no frame.
    EXPECT_FALSE(decoder.RegisterRow(0x02, DecoderRow{}));
    EXPECT_FALSE(decoder.RegisterRow(0x21, 0x00, DecoderRow{}));
    EXPECT_FALSE(decoder.RegisterSharedRow(0x21, 0x00, DecoderRow{}));
    EXPECT_TRUE(decoder.RegisterRow(0x21, DecoderRow{4, {}}));

    ASSERT_NE(decoder.Find(Frame(0x02, {0x07})), nullptr);
    EXPECT_EQ(decoder.Find(Frame(0x02, {0x07}))->replyBytesRead, 1);
    EXPECT_EQ(decoder.Find(Frame(0x02, {0x05})), nullptr);
    EXPECT_NE(decoder.Find(Frame(0x21, {0x55})), nullptr);
    EXPECT_EQ(decoder.Find(Frame(0x20)), nullptr);
}

TEST(ReplyDecoder, SharedRowRunsEveryOwnersUpdateInRegistrationOrder) {
    ReplyDecoder decoder;
    std::vector<std::string> seen;
    auto part = [&seen](int bytes, std::string owner) {
        // The owner is copied because the parameter is gone once part returns, while seen is held
        // by reference and must outlive the row.
        return DecoderRow{bytes, [&seen, owner](const std::string&) { seen.push_back(owner); }};
    };
    ASSERT_TRUE(decoder.RegisterSharedRow(0x02, 0x04, part(2, "functions")));
    // A part without an update must be skipped when the row runs, since calling an empty
    // std::function throws.
    ASSERT_TRUE(decoder.RegisterSharedRow(0x02, 0x04, DecoderRow{1, {}}));
    ASSERT_TRUE(decoder.RegisterSharedRow(0x02, 0x04, part(1, "maintenance")));

    const DecoderRow* row = decoder.Find(Frame(0x02, {0x04}));
    ASSERT_NE(row, nullptr);
    // The parts ask for 2, 1 and 1 bytes. The row reads 2, which is neither their sum (4) nor the
    // last part's count (1).
    EXPECT_EQ(row->replyBytesRead, 2);
    row->update("55A51E0580E2");
    EXPECT_EQ(seen, (std::vector<std::string>{"functions", "maintenance"}));
}

#if defined(QT_NO_DEBUG) && !defined(QT_FORCE_ASSERTS)
// Builds without assertions keep the first row and say so on the log; a build with assertions
// (every test build forces them) stops at the assertion.
TEST(ReplyDecoder, ASecondOwnerOfACodeIsRefusedAndReported) {
    struct Case {
        bool firstShared;
        bool secondShared;
    };
    // Shared after shared is left out because that pair is accepted, as the test above shows.
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << c.firstShared << c.secondShared);
        ReplyDecoder decoder;
        bool firstRan = false;
        bool secondRan = false;
        const DecoderRow first{1, [&](const std::string&) { firstRan = true; }};
        const DecoderRow second{1, [&](const std::string&) { secondRan = true; }};
        ASSERT_TRUE(c.firstShared ? decoder.RegisterSharedRow(0xF2, 0x04, first)
                                  : decoder.RegisterRow(0xF2, 0x04, first));
        // Created after the first registration, so the single message expected below can only come
        // from the second.
        CriticalMessages critical;
        EXPECT_FALSE(c.secondShared ? decoder.RegisterSharedRow(0xF2, 0x04, second)
                                    : decoder.RegisterRow(0xF2, 0x04, second));
        ASSERT_EQ(CriticalMessages::messages().size(), 1);
        EXPECT_TRUE(CriticalMessages::messages().front().contains("F2/04"));

        decoder.Find(Frame(0xF2, {0x04, 0x80, 0x00}))->update("55A51E0000E2");
        EXPECT_TRUE(firstRan);
        EXPECT_FALSE(secondRan);
    }
}
#else
TEST(ReplyDecoderDeathTest, ASecondOwnerOfACodeStopsABuildWithAssertions) {
    ReplyDecoder decoder;
    ASSERT_TRUE(decoder.RegisterRow(0x57, DecoderRow{}));
    // The statement runs in a child process, and the text is matched against what that process
    // writes to stderr.
    EXPECT_DEATH(decoder.RegisterRow(0x57, DecoderRow{}), "registered twice");
}
#endif

TEST(ReplyDataByteCount, CountsTheDataItsHeaderAnnouncesWhenAllIsThere) {
    EXPECT_EQ(ReplyDataByteCount("55A50FF7"), 0);
    EXPECT_EQ(ReplyDataByteCount("55A51E2101C5"), 2);
    // Two characters make a byte: after 55 A5 2D come the four data bytes 0C 0C 05 63, and the
    // closing 59 is not counted. The next reply has only three bytes after the same header, so it
    // gives 0 rather than a partial count.
    EXPECT_EQ(ReplyDataByteCount("55A52D0C0C056359"), 4);
    EXPECT_EQ(ReplyDataByteCount("55A52D0C0C05"), 0);
    EXPECT_EQ(ReplyDataByteCount("55A5"), 0);
}

} // namespace
} // namespace zrt::link
