#include "settings/Derivations.h"
#include "SettingsFixtures.h"

#include <gtest/gtest.h>

using namespace zrt::settings;

namespace {

// Numbering starts at 0 and both numbers are padded to two characters, so a count of 16 ends at
// 15. Indexes 9 and 10 check the change of width; zero and negative counts give an empty list.
TEST(ProfileFunctionNames, NumberedCaptionsUpToTheCount) {
    const QStringList names = ProfileFunctionNames(16);
    ASSERT_EQ(names.size(), 16);
    EXPECT_EQ(names.first(), QStringLiteral(" 0.  Функция  0"));
    EXPECT_EQ(names.at(9), QStringLiteral(" 9.  Функция  9"));
    EXPECT_EQ(names.at(10), QStringLiteral("10. Функция 10"));
    EXPECT_TRUE(ProfileFunctionNames(0).isEmpty());
    EXPECT_TRUE(ProfileFunctionNames(-1).isEmpty());
}

struct KeyPositionsCase {
    int keysMax;
    QStringList positions;
};

class ProfileKeyPositionsCases : public ::testing::TestWithParam<KeyPositionsCase> {};

TEST_P(ProfileKeyPositionsCases, DoubleUpToTheCapacity) {
    EXPECT_EQ(ProfileKeyPositions(GetParam().keysMax), GetParam().positions);
}

// 64 and 110 give a single position, while 128 lists 16, 32, 64 and 128. For 999 the doubling
// stops at 512, then come 999 and an eighth position of 32. Capacities 15 and -1 give none.
INSTANTIATE_TEST_SUITE_P(
    Capacities, ProfileKeyPositionsCases,
    ::testing::Values(
        KeyPositionsCase{64, {QStringLiteral("Поз.1 -   64  кл.")}},
        KeyPositionsCase{110, {QStringLiteral("Поз.1 -   110  кл.")}},
        KeyPositionsCase{128,
                         {QStringLiteral("Поз.1 -   16  кл."), QStringLiteral("Поз.2 -   32  кл."),
                          QStringLiteral("Поз.3 -   64  кл."),
                          QStringLiteral("Поз.4 -   128  кл.")}},
        KeyPositionsCase{
            999,
            {QStringLiteral("Поз.1 -   16  кл."), QStringLiteral("Поз.2 -   32  кл."),
             QStringLiteral("Поз.3 -   64  кл."), QStringLiteral("Поз.4 -   128  кл."),
             QStringLiteral("Поз.5 -   256  кл."), QStringLiteral("Поз.6 -   512  кл."),
             QStringLiteral("Поз.7 -   999  кл."), QStringLiteral("Поз.8 -   32  кл.")}},
        KeyPositionsCase{15, {}}, KeyPositionsCase{-1, {}}));

// A cell reads keys/memory. Blank cells are skipped without using up a number, so row 3 becomes
// position 1, and the non-numeric abc counts as 0 keys. Numbers are padded first and spaces
// doubled afterwards: 16 padded to three places gives two spaces after the dash, which become
// four.
TEST(ModelKeyPositions, OneDoubledSpacedCaptionPerLayoutCell) {
    Grid scheme(3);
    test::Fill(scheme, {{"", "S1", "S2"},
                        {"1", "16/8000", "x"},
                        {"2", "", ""},
                        {"3", "abc/7", ""},
                        {"4", "999/100", ""}});
    EXPECT_EQ(ModelKeyPositions(999, scheme, "S1"),
              QStringList({QStringLiteral("Поз.  0  -    16  кл.  (8000  памет)"),
                           QStringLiteral("Поз.  1  -      0  кл.  (      7  памет)"),
                           QStringLiteral("Поз.  2  -  999  кл.  (  100  памет)")}));
    EXPECT_TRUE(ModelKeyPositions(128, scheme, "none").isEmpty());
    // Capacity 110 still gets its one position when the scheme is unknown, whereas 128 gets
    // nothing.
    EXPECT_EQ(ModelKeyPositions(110, scheme, "none"),
              QStringList({QStringLiteral("Поз.1 -   110  кл.")}));
}

TEST(ModelFunctions, OnlyProgrammableRowsOfTheNamedTable) {
    Grid functions(11);
    // Each table has a type column, headed with its name plus T, just before its names column.
    // Rows 21 to 24 are PR for T2, which leaves 20 of the 24 names.
    QList<QStringList> rows{{"NF", "T1T", "T1", "T2T", "T2"}};
    for (int k = 1; k <= 24; ++k)
        rows.append({QString::number(k), "PF", "F" + QString::number(k), k <= 20 ? "PF" : "PR",
                     "G " + QString::number(k)});
    test::Fill(functions, rows);
    EXPECT_EQ(ModelFunctionNames(functions, "T1").size(), 24);
    const QStringList second = ModelFunctionNames(functions, "T2");
    ASSERT_EQ(second.size(), 20);
    EXPECT_EQ(second.first(), "G 1");
    EXPECT_TRUE(ModelFunctionNames(functions, "T9").isEmpty());
    // NF is an existing header but has no type column, so it yields nothing.
    EXPECT_TRUE(ModelFunctionNames(functions, "NF").isEmpty());

    const QStringList captions = ModelFunctionCaptions(second);
    EXPECT_EQ(captions.first(), "  0.  G  1");
    // Captions are numbered by list index from 0, so the thirteenth name, G 13, gets number 12.
    EXPECT_EQ(captions.at(12), "12.  G  13");
    EXPECT_EQ(ModelFunctionCaption(0, QStringLiteral("Автоматичен режим")),
              QStringLiteral("  0.  Автоматичен  режим"));
}

TEST(Prophylaxis, FlagsOfCriteriaAndCountersAndTheRowsTheyShow) {
    Grid table(6);
    test::Fill(table, {{"", "T1", "T2"},
                       {"K1", "да", "не"},
                       {"B1", "не", "да"},
                       {"K2", "да", "да"},
                       {"X1", "да", "да"}});
    // The column is given by index and the rows by the first letter of their label: K picks K1 and
    // K2, and X1 is left out.
    EXPECT_EQ(ProphylaxisFlags(table, 1, "K"), QStringList({"да", "да"}));
    EXPECT_EQ(ProphylaxisFlags(table, 2, "B"), QStringList({"да"}));
    EXPECT_TRUE(ProphylaxisFlags(table, -1, "K").isEmpty());
    // The match is exact, so the capitalised Да counts as false, and the missing fourth flag is
    // filled with false to reach the requested length.
    EXPECT_EQ(VisibleRows({"да", "не", "Да"}, 4), QList<bool>({true, false, false, false}));
}

} // namespace
