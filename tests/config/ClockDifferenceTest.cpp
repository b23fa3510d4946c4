/*
 * Checks the signed difference between two clocks, counted in whole seconds, and the Bulgarian
 * text made from such a count.
 */
#include "config/core/ClockDifference.h"

#include <gtest/gtest.h>

namespace zrt::config {
namespace {

TEST(ClockDifference, SaysHowFarAheadOrBehindInWordsThatRead) {
    // The text starts at the largest unit that is not zero and keeps every smaller one: 90061 is
    // 86400 + 3600 + 60 + 1.
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {9, "Разлика: +9 сек."},
        {0, "Разлика: 0 сек."},
        {-3, "Разлика: -3 сек."},
        {125, "Разлика: +2 мин. 5 сек."},
        {-3600, "Разлика: -1 ч. 0 мин. 0 сек."},
        {90061, "Разлика: +1 ден 1 ч. 1 мин. 1 сек."},
        {-2 * 86400 - 59, "Разлика: -2 дни 0 ч. 0 мин. 59 сек."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockDifferenceText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(ClockDifference, CountsWholeSecondsToTheNearest) {
    // The 400 ms force rounding: 8.6 s becomes 9 and -0.4 s becomes 0.
    const QDateTime computer(QDate(2026, 12, 15), QTime(15, 0, 0, 400));
    EXPECT_EQ(ClockDifferenceSeconds(QDateTime(QDate(2026, 12, 15), QTime(15, 0, 9)), computer), 9);
    EXPECT_EQ(ClockDifferenceSeconds(QDateTime(QDate(2026, 12, 15), QTime(15, 0, 0)), computer), 0);
    EXPECT_EQ(ClockDifferenceSeconds(QDateTime(QDate(2026, 12, 14), QTime(15, 0, 0)), computer),
              -86400);
}

} // namespace
} // namespace zrt::config
