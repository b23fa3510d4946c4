// The one form of times and dates in zrt's machine output.
#include "cli/MachineTime.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace zrt::cli {
namespace {

// Checks that IsoWithOffset() writes a time with its offset, from a QDateTime or from archive
// text, and that IsoDate() pads the month and day with zeros. Text that is no real date must come
// back from IsoDate() unchanged.
TEST(MachineTime, TimesCarryTheirOffsetAndDatesTheirZeros) {
    const QDateTime sofiaWinter(QDate(2026, 12, 15), QTime(23, 58, 58), QTimeZone(2 * 3600));
    // The offset is -9000 seconds, which must read -02:30: the sign covers hours and minutes
    // together.
    const QDateTime newfoundland(QDate(2026, 7, 1), QTime(8, 0, 4), QTimeZone(-(2 * 3600 + 1800)));
    const QDateTime utc(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    EXPECT_EQ(IsoWithOffset(sofiaWinter), QStringLiteral("2026-12-15T23:58:58+02:00"));
    EXPECT_EQ(IsoWithOffset(newfoundland), QStringLiteral("2026-07-01T08:00:04-02:30"));
    EXPECT_EQ(IsoWithOffset(utc), QStringLiteral("2026-01-02T03:04:05+00:00"));

    // The archive's local text gets the computer's offset for that very date.
    const QDateTime summer(QDate(2026, 7, 1), QTime(12, 0));
    // The expected value comes from a local QDateTime, so the check holds in any time zone.
    EXPECT_EQ(IsoWithOffset(QStringLiteral("2026-07-01 12:00:00")), IsoWithOffset(summer));
    EXPECT_EQ(IsoWithOffset(QStringLiteral("2026-07-01T12:00:00")), IsoWithOffset(summer));
    EXPECT_TRUE(IsoWithOffset(QString()).isEmpty());

    EXPECT_EQ(IsoDate(QStringLiteral("2019-4-15")), QStringLiteral("2019-04-15"));
    EXPECT_EQ(IsoDate(QStringLiteral("2024-03-07")), QStringLiteral("2024-03-07"));
    EXPECT_EQ(IsoDate(QStringLiteral("Грешна")), QStringLiteral("Грешна"));
    // 30 February does not exist, so not even its month is padded.
    EXPECT_EQ(IsoDate(QStringLiteral("2024-2-30")), QStringLiteral("2024-2-30"));
}

} // namespace
} // namespace zrt::cli
