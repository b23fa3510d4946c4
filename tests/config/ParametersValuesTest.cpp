// The parameters window's encodings and the checks of its entries before a write.
#include "config/core/ParametersValues.h"

#include <gtest/gtest.h>

namespace zrt::config {
namespace {

// Checks how the parameters window turns register bytes into seconds and typed entries back into
// bytes, and which entries it refuses. An encoder returns either a value or a problem text, and
// both sides are checked. A register value of 0 stands for 256 units in both directions, so the
// longest time shown can also be written back. The remaining tests cover the choice of a key
// position from a list whose length is passed in.
TEST(ParametersValuesTest, RegistersShowSecondsWithZeroStandingFor256Units) {
    EXPECT_EQ(DoorOpenSecondsOfRegister(0x0C), 60);
    EXPECT_EQ(DoorOpenSecondsOfRegister(0x00), 1280);
    EXPECT_EQ(DoorOpenSecondsOfRegister(0xFA), 1250);
    EXPECT_EQ(SecondsOfRegister(0x0A), 10);
    EXPECT_EQ(SecondsOfRegister(0x00), 256);
}

TEST(ParametersValuesTest, EntriesAreWrittenRoundedAnd256UnitsAs00) {
    // A pointer to the encoder in each row lets one loop run the three fields, which share a
    // signature.
    struct Case {
        EntryValue (*encode)(const QString&);
        const char* entry;
        int value;
    };
    // Door times go in steps of 5 seconds, to the nearest: 62 / 5 = 12.4 gives 12, and 63 / 5 =
    // 12.6 gives 13. 1280 / 5 = 256 is stored as 00. Blanks around the number are ignored.
    const Case cases[] = {
        {DoorOpenTimeValue, "60", 0x0C},   {DoorOpenTimeValue, "62", 0x0C},
        {DoorOpenTimeValue, "63", 0x0D},   {DoorOpenTimeValue, "5", 0x01},
        {DoorOpenTimeValue, "1250", 0xFA}, {DoorOpenTimeValue, "1280", 0x00},
        {DoorOpenTimeValue, " 30 ", 0x06}, {BuzzerTimeValue, "1", 0x01},
        {BuzzerTimeValue, "250", 0xFA},    {BuzzerTimeValue, "256", 0x00},
        {RelockTimeValue, "60", 0x3C},     {RelockTimeValue, "256", 0x00},
    };
    for (const Case& c : cases) {
        const EntryValue encoded = c.encode(QString::fromLatin1(c.entry));
        // Must stop the test here, because the next line dereferences the optional.
        ASSERT_TRUE(encoded.value.has_value()) << c.entry;
        EXPECT_EQ(*encoded.value, c.value) << c.entry;
        EXPECT_TRUE(encoded.problem.isEmpty());
    }
}

TEST(ParametersValuesTest, EntriesOutsideTheirRangeOrNotWholeAreRefusedNamingFieldAndRange) {
    const QString door = QStringLiteral(
        "Грешна стойност за „Максимално време за отворена врата“! Въведете цяло число от 5 до "
        "1250 сек.");
    const QString buzzer = QStringLiteral(
        "Грешна стойност за „Време за свирене на Зумера“! Въведете цяло число от 1 до 250 сек.");
    const QString relock = QStringLiteral(
        "Грешна стойност за „Време за презаключване“! Въведете цяло число от 1 до 250 сек.");
    struct Case {
        EntryValue (*encode)(const QString&);
        const char* entry;
        const QString& problem;
    };
    // The 256-unit entry is accepted only when exact. 1279 would round to 256 units but is
    // refused, as is 255 for the relock time, although 1280 and 256 pass. The messages name just
    // the ordinary range.
    const Case cases[] = {
        {DoorOpenTimeValue, "2000", door}, {DoorOpenTimeValue, "4", door},
        {DoorOpenTimeValue, "1251", door}, {DoorOpenTimeValue, "1279", door},
        {DoorOpenTimeValue, "-60", door},  {DoorOpenTimeValue, "12.5", door},
        {DoorOpenTimeValue, "abc", door},  {DoorOpenTimeValue, "", door},
        {BuzzerTimeValue, "0", buzzer},    {BuzzerTimeValue, "251", buzzer},
        {BuzzerTimeValue, "10s", buzzer},  {RelockTimeValue, "300", relock},
        {RelockTimeValue, "255", relock},  {RelockTimeValue, "", relock},
    };
    for (const Case& c : cases) {
        const EntryValue encoded = c.encode(QString::fromLatin1(c.entry));
        EXPECT_FALSE(encoded.value.has_value()) << c.entry;
        EXPECT_EQ(encoded.problem, c.problem) << c.entry;
    }
    // Positions run from 0 to the list length less one, so 8 is past the end of a list of 8, and
    // -1 means nothing is selected.
    EXPECT_FALSE(KeyPositionValue(-1, 8).value.has_value());
    EXPECT_FALSE(KeyPositionValue(8, 8).value.has_value());
    EXPECT_EQ(KeyPositionValue(-1, 8).problem,
              QStringLiteral("Не е избрана позиция на ключовете! Изберете позиция от списъка."));
    EXPECT_EQ(KeyPositionValue(7, 8).value, 7);
    // The controller's own position, which the list lacks, is written back as it was read.
    EXPECT_EQ(KeyPositionValue(6, 1, 6).value, 6);
    // The third argument lets through only the controller's own position, 6; 5 is still outside a
    // list of one.
    EXPECT_FALSE(KeyPositionValue(5, 1, 6).value.has_value());
    EXPECT_EQ(ControllersKeyPositionText(0x0A), QStringLiteral("Позиция на контролера (0A)"));
}

TEST(ParametersValuesTest, ADoorOpenEntryLeavesTheNearestOfTheRegistersSteps) {
    // The result is what the register will hold, turned back into seconds: 63 becomes 13 steps,
    // which is 65.
    const std::pair<const char*, int> cases[] = {{"60", 60}, {"62", 60},     {"63", 65},
                                                 {"5", 5},   {"1280", 1280}, {" 30 ", 30}};
    for (const auto& [entry, seconds] : cases)
        EXPECT_EQ(DoorOpenSecondsWritten(QString::fromLatin1(entry)), seconds) << entry;
}

TEST(ParametersValuesTest, TheKeyPositionThatFitsTheKeysInUse) {
    // The smallest position with enough room is chosen, the room doubling from 16 at position 0:
    // 110 keys need the 128 of position 3. A count of -1 falls back to position 0.
    const std::pair<int, int> cases[] = {{-1, 0},  {16, 0},  {32, 1},  {64, 2}, {110, 3},
                                         {128, 3}, {256, 4}, {512, 5}, {999, 6}};
    for (const auto& [usedKeys, position] : cases)
        EXPECT_EQ(KeyPositionForUsedKeys(usedKeys, 8), position) << usedKeys;
    // 64 keys need position 2, which a list of one entry lacks. No smaller position is offered in
    // its place.
    EXPECT_EQ(KeyPositionForUsedKeys(64, 1), -1) << "a list too short selects nothing";
}

} // namespace
} // namespace zrt::config
