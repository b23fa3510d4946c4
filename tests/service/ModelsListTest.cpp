#include "service/ModelsList.h"
#include "SettingsFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zrt::service;
using zrt::settings::Grid;
using zrt::settings::ModelsDatabase;
using zrt::settings::ProfileForm;
using zrt::settings::test::Fill;
using zrt::settings::test::ShippedModels;

namespace {

// Applies the filter row by row and keeps the grid's order, which the expected lists rely on.
QStringList ShownCodes(const Grid& models, const QString& mask) {
    QStringList shown;
    for (int row = 1; row < models.rowCount(); ++row)
        if (FilterShows(ModelCode(models, row), mask))
            shown.append(ModelCode(models, row));
    return shown;
}

} // namespace

TEST(ModelsFilter, PositionsMatchWhereTheMaskIsNotBlank) {
    const ModelsDatabase database = ShippedModels();
    // A mask has the layout of a code, four characters on each side of the hyphen, and a blank
    // lets anything through. "A1  -    " drops A064-0100 at its second character; "    -01  "
    // drops A100-0200, whose version begins with 02.
    const struct {
        QString mask;
        QStringList shown;
    } cases[] = {
        {"A1  -    ",
         {"A100-0100", "A100-0105", "A100-0200", "A110-0100", "A128-0100", "A128-0120"}},
        {"    -    ", ShownCodes(database.Models, "")},
        {"    -01  ",
         {"A100-0100", "A100-0105", "A064-0100", "A064-0110", "A110-0100", "A128-0100", "A128-0120",
          "B200-0100", "B200-0102", "C300-0100"}},
        {"C300-0200", {"C300-0200"}},
        {"Z   -    ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownCodes(database.Models, c.mask), c.shown) << c.mask.toStdString();
    // The blank-mask case above compares two results of the same filter, so this count pins them
    // to the full list.
    EXPECT_EQ(ShownCodes(database.Models, "    -    ").size(), database.Models.rowCount() - 1);
}

TEST(ModelsList, RemovingARowMovesTheRowsBelowUpAndNumbersThemAnew) {
    Grid models = ShippedModels().Models;
    const int rows = models.rowCount();
    // A064-0110 moves from row 5 to row 4, and the numbers in column 0 must close the gap.
    RemoveModelRow(models, 4); // A064-0100
    ASSERT_EQ(models.rowCount(), rows - 1);
    EXPECT_EQ(ModelCode(models, 4), "A064-0110");
    for (int row = 1; row < models.rowCount(); ++row)
        EXPECT_EQ(models.at(row, 0), QString::number(row));

    // The last row has nothing below it to move up; C300-0100 becomes the last.
    RemoveModelRow(models, models.rowCount() - 1);
    EXPECT_EQ(models.rowCount(), rows - 2);
    EXPECT_EQ(ModelCode(models, models.rowCount() - 1), "C300-0100");

    RemoveModelRow(models, 0); // the titles stay
    EXPECT_EQ(models.rowCount(), rows - 2);
    EXPECT_EQ(models.at(0, 1), "Модел");
}

TEST(ModelsList, ClearingLeavesOneEmptyModelWhichIsSavedAsSuch) {
    // Declared before the scope that installs it, so it is destroyed after it.
    zrt::dialogs::ScriptedDialogs quiet;
    zrt::dialogs::ScopedDialogs installed(quiet);
    ModelsDatabase database = ShippedModels();
    ClearModels(database.Models);
    // The titles and one blank row numbered 1 remain, and that blank row has to survive saving and
    // reading.
    ASSERT_EQ(database.Models.rowCount(), 2);
    EXPECT_EQ(database.Models.row(0), ShippedModels().Models.row(0));
    EXPECT_EQ(database.Models.at(1, 0), "1");
    for (int column = 1; column < database.Models.columnCount(); ++column)
        EXPECT_TRUE(database.Models.at(1, column).isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath("ZRT.ini");
    ASSERT_TRUE(database.WriteSettingsToIniFile(path));
    ModelsDatabase reread;
    ASSERT_TRUE(reread.ReadSettingsFromIniFile(path));
    EXPECT_EQ(reread.Models, database.Models);
    EXPECT_EQ(reread.ProgramFunctions, database.ProgramFunctions);
}

TEST(ModelsList, AModelRowFillsTheProfileEditor) {
    const Grid models = ShippedModels().Models;
    // A value to recognise later: T1 turns it into 24 and T3 into 16, while T5 and "не" leave the
    // 8.
    ProfileForm current = ClearedProfileForm();
    current.ProgramFunction = "8";
    const struct {
        int row;
        ProfileForm expected;
    } cases[] = {
        // A100-0100: T1, 999 keys, a clock, memory and maintenance.
        {1, {"A100-0100", "Auto", "8 byte", true, "999", "999", "24", true, true, true, true}},
        // A064-0100: T3, no memory, no maintenance, no problems and reminders.
        {4, {"A064-0100", "IButton", "8 byte", false, "64", "64", "16", false, true, false, false}},
        // B200-0100: T5 keeps the number of functions.
        {9, {"B200-0100", "RFID", "16 byte", true, "999", "999", "8", true, true, true, true}},
        // C300-0200: no function table ("не") keeps it too.
        {12, {"C300-0200", "Auto", "8 byte", true, "128", "128", "8", true, false, true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileFormFromModel(models, c.row, current), c.expected) << c.row;
}

TEST(ModelsList, AValueOutsideABoxsItemsLeavesItWithoutASelection) {
    // 100 keys, a key length of 12 and "Serial" match no item, so those boxes end up empty, the
    // used keys along with the maximum. The table T2 is known and still gives 16.
    Grid models(13);
    Fill(models,
         {{},
          {"1", "X100", "0001", "100", "да", "12", "не", "не", "T2", "не", "не", "не", "Serial"}});
    const ProfileForm form = ProfileFormFromModel(models, 1, ClearedProfileForm());
    EXPECT_EQ(form.Synchronization, "");
    EXPECT_EQ(form.KeyLength, "");
    EXPECT_EQ(form.KeysMax, "");
    EXPECT_EQ(form.UsedKeys, "");
    EXPECT_EQ(form.ProgramFunction, "16");
}
