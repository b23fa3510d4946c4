// The maintenance window's values: what each reply makes of its edit, the date check, and the
// chain's step table (registers in order, each step's counter ending where the next begins).
#include "config/core/MaintenanceValues.h"

#include <gtest/gtest.h>

namespace zrt::config {
namespace {

// Checks the maintenance conversions, the date check and the step table as plain functions and
// data, with no link or window. A conversion takes the kind of update, the edit's present text and
// two reply bytes, so values spread over several replies are built by passing one call's result
// into the next. The table test carries a running counter from step to step, so one wrong entry
// also shows at its neighbour.
TEST(MaintenanceValuesTest, RepliesBecomeDaysCyclesCountsAndDates) {
    using U = MaintenanceUpdate;
    // Here 0x18 is 24, and 24 x 15 = 360. The cycle kinds scale the high-byte-first word by 256:
    // 0x000A gives 10 x 256 = 2560.
    EXPECT_EQ(UpdatedField(U::Days, {}, 0x18, 0x00), "360");
    EXPECT_EQ(UpdatedField(U::Cycles, {}, 0x00, 0x0A), "2560");
    EXPECT_EQ(UpdatedField(U::Word, {}, 0x01, 0x2C), "300");
    EXPECT_EQ(UpdatedField(U::Byte, {}, 0xFF, 0x01), "255");
    // Counter 1 from registers 1D, 1E, 1F = 01 02 03: two steps.
    const QString high = UpdatedField(U::Cycles, {}, 0x01, 0x02);
    // 0x0102 is 258, 258 x 256 = 66048, and the last byte adds 3.
    EXPECT_EQ(UpdatedField(U::AddByte, high, 0x03, 0x00), "66051");
    const QString year = UpdatedField(U::Year, {}, 0x18, 0x03);
    const QString month = UpdatedField(U::DatePart, year, 0x03, 0x07);
    EXPECT_EQ(UpdatedField(U::LastDatePart, month, 0x07, 0x00), "2024-3-7");
    EXPECT_EQ(MaxCyclesText(0x00, 0x64), "25600");
}

TEST(MaintenanceValuesTest, ADateThatIsNotValidIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"2024-3-7", "2024-3-7"}, {"2024-2-29", "2024-2-29"}, {"2024-2-30", "Грешна"},
        {"2023-2-29", "Грешна"},  {"2000-0-0", "Грешна"},     {"2024-13-1", "Грешна"},
        {"2024-3", "Грешна"},     {"2024--7", "Грешна"},      {"", "Грешна"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(ChekDate(QString::fromLatin1(text)), QString::fromUtf8(shown)) << text;
}

TEST(MaintenanceValuesTest, StepsReadTheRegistersInOrderWithTheirCountersChained) {
    const int order[] = {0x10, 0x11, 0x12, 0x13, 0x15, 0x17, 0x18, 0x19, 0x1B, 0x1D, 0x1F,
                         0x20, 0x22, 0x23, 0x25, 0x26, 0x27, 0x29, 0x2A, 0x2C, 0x2D, 0x2F,
                         0x30, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    int counter = MaintenanceChainStart;
    for (std::size_t step = 0; step < MaintenanceSteps.size(); ++step) {
        const MaintenanceStep& entry = MaintenanceSteps[step];
        EXPECT_EQ(entry.reg, order[step]) << step;
        EXPECT_EQ(entry.before, counter) << step;
        // A gap in the registers is a step covering two: 0x13 ends at 0x14, so 0x15 comes next.
        EXPECT_EQ(entry.reg, entry.before + 1) << "the register is the counter plus 1";
        counter = entry.after;
    }
    EXPECT_EQ(counter, 63);
    EXPECT_EQ(MaintenanceSteps[CountersReadStep].after, CountersReadStart);
}

} // namespace
} // namespace zrt::config
