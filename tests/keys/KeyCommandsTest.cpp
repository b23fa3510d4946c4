// The pure pieces of the keys window: status texts by high nibble, reply decoding, payloads and
// the texts built around key numbers.
#include "keys/core/KeyCommands.h"

#include <gtest/gtest.h>

namespace zrt::keys {
namespace {

// The last byte is 00 whatever the data, so these tests expect the decoders to read the data
// without checking it.
std::string Reply(const char* dataHex) {
    return std::string("55A5") + "2D" + dataHex + "00";
}

// A0 and A5 share a text because the low nibble is ignored. High nibbles without a meaning of
// their own, here 9, F and 1, give the "not established" text.
TEST(KeyCommands, StatusTextsGoByTheHighNibble) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0xA0, "Активен"},           {0xA5, "Активен"},      {0x80, "Забранен"},
        {0x8F, "Забранен"},          {0x00, "Свободен"},     {0xC0, "Забранен от вън"},
        {0xE3, "Забранен от вътре"}, {0x90, "Не установен"}, {0xFF, "Не установен"},
        {0x10, "Не установен"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(KeyStatusText(status), QString::fromUtf8(text)) << int(status);
    EXPECT_EQ(KeyTypeText(0x0A), "0A");
}

TEST(KeyCommands, RepliesDecodeHighByteFirstAndShortOnesAreUnreadable) {
    // 0x012C is 300 keys in all and 0x00FA is 250 active ones.
    const auto counts = DecodeKeyCounts(Reply("012C00FA"));
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->total, 300);
    EXPECT_EQ(counts->active, 250);
    // The position is an index from 0: 0x012B is 299, which is key 300. The type and the status
    // follow, one byte each.
    const auto presented = DecodeKeyPosition(Reply("012B0AE0"));
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->keyNumber, 300);
    EXPECT_EQ(presented->type, 0x0A);
    EXPECT_EQ(presented->status, 0xE0);
    // Two data bytes are too few for either decoder, so both return nothing instead of a partial
    // result.
    EXPECT_FALSE(DecodeKeyCounts("55A51D012C00"));
    EXPECT_FALSE(DecodeKeyPosition("55A51D012C00"));
}

TEST(KeyCommands, KeyNumbersTravelAsTheirIndex) {
    EXPECT_EQ(KeyPayload(1), (protocol::Bytes{0x00, 0x00, 0x00}));
    // Key 300 has index 299, sent as 01 2B. The third byte is the status and is 0 when none is
    // given.
    EXPECT_EQ(KeyPayload(300), (protocol::Bytes{0x01, 0x2B, 0x00}));
    EXPECT_EQ(KeyPayload(6400, 0xE0), (protocol::Bytes{0x18, 0xFF, 0xE0}));
}

TEST(KeyCommands, TextsAroundKeyNumbers) {
    EXPECT_EQ(RangeErasedNotice(7, 7), "Диапазон от ключове от №7 до №7 е изтрит!");
    EXPECT_EQ(EraseRangeQuestion(10, 12),
              "Желаете ли диапазон от ключове №10 до №12\n\rда бъде изтрит?");
    EXPECT_EQ(StatusCaption(3, 12), "Забрани от вън ключ № 12");
    // A choice of -1 names no status, so the caption falls back to the plain "change" text without
    // a key number.
    EXPECT_EQ(StatusCaption(-1, 12), "Промени");
    EXPECT_EQ(StatusQuestion(1, 5), "Желаете ли ключ №5\n\rда бъде Деактивиран?");
    EXPECT_EQ(StatusNotice(4, 5), "Ключ № 5 е Забранен от вътре!");
    EXPECT_EQ(WriteQuestion(9), "Желаете ли на позиция №9\n\r  да запишете нов ключ?");
    // The run stopped at key 7, the first of the range, so the message must say that no key was
    // erased.
    EXPECT_EQ(RangeStoppedMessage(7, 9, 7, "няма връзка"),
              "Изтриването на диапазона от №7 до №9 спря преди ключ №7: командата не е "
              "изпратена, няма връзка. Нито един ключ не е изтрит.");
}

} // namespace
} // namespace zrt::keys
