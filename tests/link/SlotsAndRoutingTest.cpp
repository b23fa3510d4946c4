// The slot table and the routing keys on their own: which row a command takes, which the thread
// serves, and which decoder row a sent frame finds.
#include <gtest/gtest.h>

#include "CommandSlots.h"
#include "ReplyDecoder.h"

namespace zrt::link {
namespace {

protocol::Bytes Frame(std::uint8_t command, protocol::Bytes payload = {0x00}) {
    return protocol::BuildFrame(command, protocol::DefaultAddress, payload);
}

TEST(CommandSlots, LowestFreeRowIsTakenAndLowestPendingServed) {
    CommandSlots slots;
    EXPECT_EQ(slots.Submit(Frame(0x21), {}), 0);
    EXPECT_EQ(slots.Submit(Frame(0x22), {}), 1);
    EXPECT_EQ(slots.Submit(Frame(0x23), {}), 2);
    EXPECT_EQ(slots.TakeNext(), 0);
    EXPECT_EQ(slots.Slot(0).status, SlotStatus::Processing);
    EXPECT_EQ(slots.TakeNext(), 1);
    slots.Free(0);
    EXPECT_EQ(slots.Slot(0).status, SlotStatus::Free);
    EXPECT_TRUE(slots.Slot(0).frame.empty());
    EXPECT_EQ(slots.Submit(Frame(0x24), {}), 0);
    EXPECT_EQ(slots.PendingCount(), 2);
    EXPECT_EQ(slots.TakeNext(), 0);
    EXPECT_EQ(slots.TakeNext(), 2);
    EXPECT_EQ(slots.TakeNext(), -1);
    EXPECT_EQ(slots.PendingCount(), 0);
}

TEST(CommandSlots, FreeingAPendingRowKeepsTheCount) {
    CommandSlots slots;
    slots.Submit(Frame(0x21), [](const std::string&) {});
    slots.Free(0);
    EXPECT_EQ(slots.PendingCount(), 0);
    EXPECT_FALSE(slots.Slot(0).action);
    EXPECT_EQ(slots.TakeNext(), -1);
}

TEST(CommandSlots, StatusTexts) {
    EXPECT_STREQ(SlotStatusText(SlotStatus::Free), "free");
    EXPECT_STREQ(SlotStatusText(SlotStatus::Pending), "pending");
    EXPECT_STREQ(SlotStatusText(SlotStatus::Processing), "pocessing");
}

TEST(RouteKeyOfFrame, FirstDataByteSelectsOnlyFor02AndF2) {
    EXPECT_EQ(RouteKeyOfFrame(Frame(0x02, {0x07})), (RouteKey{0x02, 0x07}));
    EXPECT_EQ(RouteKeyOfFrame(Frame(0xF2, {0x04, 0x80, 0x00})), (RouteKey{0xF2, 0x04}));
    EXPECT_EQ(RouteKeyOfFrame(Frame(0x57, {0x09})), (RouteKey{0x57, std::nullopt}));
    // 02 without a register byte, and a frame too short to hold a command, have no key.
    EXPECT_EQ(RouteKeyOfFrame(Frame(0x02, {})), std::nullopt);
    EXPECT_EQ(RouteKeyOfFrame({0xA5, 0xA5, 0x00}), std::nullopt);
}

TEST(ReplyDecoder, RowsAreFoundByTheirCodeAndRegisteredOnce) {
    ReplyDecoder decoder;
    EXPECT_TRUE(decoder.RegisterRow(0x02, 0x07, DecoderRow{1, {}}));
    EXPECT_FALSE(decoder.RegisterRow(0x02, 0x07, DecoderRow{2, {}}));
    EXPECT_FALSE(decoder.RegisterRow(0x02, DecoderRow{}));
    EXPECT_FALSE(decoder.RegisterRow(0x21, 0x00, DecoderRow{}));
    EXPECT_TRUE(decoder.RegisterRow(0x21, DecoderRow{4, {}}));

    ASSERT_NE(decoder.Find(Frame(0x02, {0x07})), nullptr);
    EXPECT_EQ(decoder.Find(Frame(0x02, {0x07}))->replyBytesRead, 1);
    EXPECT_EQ(decoder.Find(Frame(0x02, {0x05})), nullptr);
    EXPECT_NE(decoder.Find(Frame(0x21, {0x55})), nullptr);
    EXPECT_EQ(decoder.Find(Frame(0x20)), nullptr);
}

TEST(ReplyDataByteCount, CountsTheDataItsHeaderAnnouncesWhenAllIsThere) {
    EXPECT_EQ(ReplyDataByteCount("55A50FF7"), 0);
    EXPECT_EQ(ReplyDataByteCount("55A51E2101C5"), 2);
    EXPECT_EQ(ReplyDataByteCount("55A52D0C0C056359"), 4);
    EXPECT_EQ(ReplyDataByteCount("55A52D0C0C05"), 0);
    EXPECT_EQ(ReplyDataByteCount("55A5"), 0);
}

} // namespace
} // namespace zrt::link
