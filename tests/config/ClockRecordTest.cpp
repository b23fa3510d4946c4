// The clock record both ways: what a write sends for a date and time, and what a read reply
// shows, or why it shows nothing.
#include "config/core/ClockRecord.h"

#include <gtest/gtest.h>

namespace zrt::config {
namespace {

std::string Reply(const std::string& dataHex) {
    // Header 5A A5 and m = data bytes / 2; the sum byte is not looked at.
    const int m = static_cast<int>(dataHex.size()) / 4;
    const char* digits = "0123456789ABCDEF";
    return std::string("5AA5") + digits[m] + "0" + dataHex + "00";
}

struct RecordCase {
    ClockValue value;
    const char* recordHex;
};

class ClockRecordOfTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ClockRecordOfTest, CarriesTheDateTheDayOfTheWeekAndTheTime) {
    EXPECT_EQ(protocol::BytesToHex(ClockRecordOf(GetParam().value)), GetParam().recordHex);
}

INSTANTIATE_TEST_SUITE_P(Dates, ClockRecordOfTest,
                         ::testing::Values(
                             // A Thursday.
                             RecordCase{{QDate(2099, 12, 31), QTime(23, 59, 58)}, "630C1F05173B3A"},
                             // A Sunday and a Saturday: the two ends of the controller's week.
                             RecordCase{{QDate(2024, 3, 3), QTime(0, 0, 0)}, "18030301000000"},
                             RecordCase{{QDate(2024, 3, 9), QTime(7, 5, 1)}, "18030907070501"},
                             RecordCase{{QDate(2000, 1, 1), QTime(12, 0, 0)}, "000101070C0000"},
                             RecordCase{{QDate(2255, 12, 31), QTime(1, 2, 3)}, "FF0C1F02010203"}));

struct ReplyCase {
    const char* name;
    const char* dataHex;
    std::optional<ClockValue> shown;
};

class DecodeClockReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(DecodeClockReplyTest, ShowsOnlyAValidDateAndTime) {
    EXPECT_EQ(DecodeClockReply(Reply(GetParam().dataHex)), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Replies, DecodeClockReplyTest,
                         ::testing::Values(
                             // Data bytes 0 and 4 (the day of the week) have no effect.
                             ReplyCase{"LeapDay", "0018021D050E1E00",
                                       ClockValue{QDate(2024, 2, 29), QTime(14, 30, 0)}},
                             ReplyCase{"IgnoredBytes", "FF18021D010E1E00",
                                       ClockValue{QDate(2024, 2, 29), QTime(14, 30, 0)}},
                             ReplyCase{"LastDay", "00630C1F05173B3A",
                                       ClockValue{QDate(2099, 12, 31), QTime(23, 59, 58)}},
                             ReplyCase{"Month13", "00180D01010C0000", std::nullopt},
                             ReplyCase{"Day0", "0018010001000000", std::nullopt},
                             ReplyCase{"February30", "0018021E05000000", std::nullopt},
                             ReplyCase{"Hour24", "0018010101180000", std::nullopt},
                             ReplyCase{"Second60", "001801010100003C", std::nullopt},
                             // Six data bytes cannot hold the record.
                             ReplyCase{"TooShort", "0018021D050E", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClockRecord, UnreadableTextShowsNothing) {
    EXPECT_FALSE(DecodeClockReply(""));
    EXPECT_FALSE(DecodeClockReply("5AA540"));
    EXPECT_FALSE(DecodeClockReply("5AA5400018021D0X0E1E0000"));
}

} // namespace
} // namespace zrt::config
