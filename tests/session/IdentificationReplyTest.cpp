#include "session/IdentificationReply.h"

#include <gtest/gtest.h>

namespace zrt::session {
namespace {

// Replies as the link holds them: header 55 A5 2x, four data bytes, sum (not checked here).
struct DateCase {
    const char* replyHex;
    const char* date;
    const char* qcMark;
};

class ProductionDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ProductionDateTest, FillsDateAndQcMark) {
    const auto decoded = DecodeProductionDate(GetParam().replyHex);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->date, QString::fromUtf8(GetParam().date));
    EXPECT_EQ(decoded->qcMark, QString::fromUtf8(GetParam().qcMark));
}

// The data bytes count as binary numbers: 07 0C 05 63 gives the year 2000 + 7, month 12, day 5
// padded to "05", and the mark 99.
INSTANTIATE_TEST_SUITE_P(Replies, ProductionDateTest,
                         ::testing::Values(DateCase{"55A520070C056300", "2007-12-05", "99"},
                                           DateCase{"55A52007031C0100", "2007-03-28", "1"},
                                           DateCase{"55A52000010100FF", "2000-01-01", "0"},
                                           // A value of three digits still gets its "0".
                                           DateCase{"55A520FFFF0AFF00", "2255-0255-10", "255"}));

TEST(ModelVersionTest, ModelAndVersionAreTheDataBytesAsHex) {
    const auto decoded = DecodeModelVersion("55A520123456780000");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->model, "1234");
    EXPECT_EQ(decoded->version, "5678");
    EXPECT_EQ(ModelKey(decoded->model, decoded->version), "1234-5678");

    const auto letters = DecodeModelVersion("55A520A10001000000");
    ASSERT_TRUE(letters.has_value());
    EXPECT_EQ(ModelKey(letters->model, letters->version), "A100-0100");
}

// The last reply has its four data bytes, but one holds a Z, which is no hex digit; the others end
// before the fourth data byte.
TEST(IdentificationReplyTest, ShortOrMalformedRepliesFillNothing) {
    for (const char* replyHex : {"", "55A520", "55A5200703", "55A520070C05", "55A520070C0Z63"}) {
        SCOPED_TRACE(replyHex);
        EXPECT_FALSE(DecodeProductionDate(replyHex).has_value());
        EXPECT_FALSE(DecodeModelVersion(replyHex).has_value());
    }
}

} // namespace
} // namespace zrt::session
