#include "service/FunctionTableEditRules.h"
#include "ShippedModelsFixture.h"
#include "settings/ApplicationSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zrt::service;
using zrt::dialogs::ResultNo;
using zrt::dialogs::ResultYes;
using zrt::settings::Grid;

namespace {

class FunctionTableEditRulesTest : public zrt::service::test::ShippedModelsFixture {
protected:
    // A reference into the fixture's database, so what Commit writes here is also what the last
    // test saves to a file.
    Grid& grid = database.ProgramFunctions;
    FunctionTableEditRules edit;
};

TEST_F(FunctionTableEditRulesTest, TheCursorOnEitherColumnOfATableOpensThatTable) {
    // Table n has its type in column 2n - 1 and its name in column 2n, so 5 and 6 are both T3. The
    // table found does not depend on which of the two is chosen, but the caption for a copy does.
    const struct {
        int cursorColumn;
        QString name;
        QString confirmInCopy;
    } cases[] = {
        {5, "T3", "Запази"}, // on T3T, the type column
        {6, "T3", "Добави"}, // on T3, the name column
        {1, "T1", "Запази"},
        {10, "T5", "Добави"},
    };
    for (const auto& c : cases) {
        // The same object is opened again and again, so Open has to replace what the previous call
        // left.
        ASSERT_TRUE(edit.Open(TableEditMode::Change, grid, c.cursorColumn));
        EXPECT_EQ(edit.Name(), c.name);
        EXPECT_EQ(edit.ConfirmCaption(), "Запази");
        EXPECT_EQ(edit.Table().row(0), QStringList({"NF", c.name + "T", c.name}));
        // Found by title and not from the cursor, so the expected cells are the same for either
        // column of the pair.
        const int typeColumn = grid.columnTitled(c.name + "T");
        for (int row = 1; row <= FunctionPositions; ++row) {
            EXPECT_EQ(edit.Table().at(row, 0), QString::number(row));
            EXPECT_EQ(edit.Table().at(row, 1), grid.at(row, typeColumn));
            EXPECT_EQ(edit.Table().at(row, 2), grid.at(row, typeColumn + 1));
        }
        ASSERT_TRUE(edit.Open(TableEditMode::Copy, grid, c.cursorColumn));
        EXPECT_EQ(edit.ConfirmCaption(), c.confirmInCopy);
    }
    EXPECT_TRUE(scripted.requests.isEmpty());
}

TEST_F(FunctionTableEditRulesTest, ColumnZeroIsNoTable) {
    for (const TableEditMode mode : {TableEditMode::Change, TableEditMode::Copy}) {
        // Cleared for each mode, so that the text and title below come from this Open alone.
        scripted.clear();
        EXPECT_FALSE(edit.Open(mode, grid, 0));
        ASSERT_EQ(scripted.texts(),
                  QStringList({"Селектирайте Профил за може да бъде рдактиран!"}));
        EXPECT_EQ(scripted.requests.first().title, "-Проблем-");
    }
}

TEST_F(FunctionTableEditRulesTest, NewOffersTheNumberAfterTheHighestTitleAndAddsAtTheRightEnd) {
    // Column 0, refused for a change or a copy, is accepted here because a new table has no
    // source. The last title, T5T, gives 5, and the number offered is 6.
    ASSERT_TRUE(edit.Open(TableEditMode::New, grid, 0));
    EXPECT_EQ(scripted.plainMessages, QStringList({"T5T"}));
    EXPECT_EQ(edit.Name(), "T6");
    EXPECT_EQ(edit.ConfirmCaption(), "Добави");
    EXPECT_EQ(edit.Table().row(0), QStringList({"NF", "T6T", "T6"}));
    EXPECT_EQ(edit.Table().row(24), QStringList({"24", "", ""}));

    // The titles follow the number. Commit then writes at the right end: 11 columns become 13,
    // with T7T at 11 and T7 at 12, though no T6 exists.
    edit.SetNumber(7);
    ASSERT_TRUE(edit.Put(1, "PF", "Първа"));
    ASSERT_TRUE(edit.Put(24, "PR", "Резерв"));
    EXPECT_TRUE(edit.MayConfirm(grid));
    scripted.answers = {ResultYes};
    ASSERT_TRUE(edit.Commit(grid));
    EXPECT_EQ(scripted.texts(), QStringList({"Желаете ли Профил T7 да бъде създаден?"}));
    ASSERT_EQ(grid.columnCount(), 13);
    EXPECT_EQ(grid.at(0, 11), "T7T");
    EXPECT_EQ(grid.at(0, 12), "T7");
    EXPECT_EQ(grid.at(1, 12), "Първа");
    EXPECT_EQ(grid.at(24, 11), "PR");
    // A position that was not filled is stored empty.
    EXPECT_EQ(grid.at(2, 12), "");
    EXPECT_EQ(grid.at(1, 10), "Автоматичен режим"); // T5 untouched
}

TEST_F(FunctionTableEditRulesTest, ACopyNeedsANameNotYetTaken) {
    // The copy starts with its source's own name, which is taken, so it cannot be confirmed until
    // the number is changed.
    ASSERT_TRUE(edit.Open(TableEditMode::Copy, grid, 4)); // T2
    EXPECT_FALSE(edit.MayConfirm(grid));
    EXPECT_EQ(scripted.texts(), QStringList({"Профил с име T2 вече съществува!"}));
    EXPECT_EQ(scripted.requests.first().title, "-Уведомление-");

    edit.SetNumber(7);
    EXPECT_EQ(edit.Table().row(0), QStringList({"NF", "T7T", "T7"}));
    EXPECT_TRUE(edit.MayConfirm(grid));
    scripted.answers = {ResultYes};
    ASSERT_TRUE(edit.Commit(grid));
    ASSERT_EQ(grid.columnCount(), 13);
    // T2 lies in columns 3 and 4, its copy in 11 and 12.
    for (int row = 1; row <= FunctionPositions; ++row) {
        EXPECT_EQ(grid.at(row, 11), grid.at(row, 3));
        EXPECT_EQ(grid.at(row, 12), grid.at(row, 4));
    }
}

TEST_F(FunctionTableEditRulesTest, AChangeReplacesTheTableInPlace) {
    // A separate copy, to show that a declined Commit leaves the grid as it was.
    const Grid before = grid;
    ASSERT_TRUE(edit.Open(TableEditMode::Change, grid, 6)); // T3
    ASSERT_TRUE(edit.Put(17, "PF", "Нова функция"));
    edit.Erase(1);
    scripted.answers = {ResultNo};
    EXPECT_FALSE(edit.Commit(grid));
    EXPECT_EQ(grid, before);

    // The edits survive the declined Commit, so asking again writes them without another Open.
    scripted.answers = {ResultYes};
    ASSERT_TRUE(edit.Commit(grid));
    // The last text is taken because the declined question is still recorded before it.
    EXPECT_EQ(scripted.texts().last(), "Желаете ли Профил T3 да бъде променен?");
    EXPECT_EQ(grid.columnCount(), 11);
    EXPECT_EQ(grid.at(17, 5), "PF");
    EXPECT_EQ(grid.at(17, 6), "Нова функция");
    EXPECT_EQ(grid.at(1, 5), "");
    EXPECT_EQ(grid.at(1, 6), "");
    // Column 4 belongs to T2, the neighbour on the left, which a change of T3 must not touch.
    EXPECT_EQ(grid.at(1, 4), before.at(1, 4));
}

TEST_F(FunctionTableEditRulesTest, PositionsOutsideOneTo24AndUnstorableNamesChangeNothing) {
    ASSERT_TRUE(edit.Open(TableEditMode::Change, grid, 2));
    const Grid before = edit.Table();
    // Positions just past both ends are refused without a message, unlike the names below.
    EXPECT_FALSE(edit.Put(25, "PF", "x"));
    EXPECT_FALSE(edit.Put(0, "PF", "x"));
    EXPECT_TRUE(scripted.requests.isEmpty());
    // A semicolon, a line break and a letter that Windows-1251 lacks, each refused with one
    // message.
    for (const QString name : {"a;b", "two\nlines", "Ωmega"}) {
        scripted.clear();
        EXPECT_FALSE(edit.Put(3, "PF", name));
        ASSERT_EQ(scripted.requests.size(), 1);
        EXPECT_EQ(scripted.requests.first().title, "-Проблем-");
    }
    EXPECT_EQ(edit.Table(), before);
    // Clearing empties type and name but keeps the position numbers in column 0.
    edit.Clear();
    for (int row = 1; row <= FunctionPositions; ++row)
        EXPECT_EQ(edit.Table().row(row), QStringList({QString::number(row), "", ""}));
}

TEST_F(FunctionTableEditRulesTest, ANewTableIsShownSearchedAndAppliedAfterTheNextStart) {
    ASSERT_TRUE(edit.Open(TableEditMode::New, grid, 0));
    for (int position = 1; position <= 3; ++position)
        ASSERT_TRUE(edit.Put(position, "PF", QStringLiteral("Нова %1").arg(position)));
    // Position 4 has type PR, and the names and the count expected at the end leave it out: 3, not
    // 4.
    ASSERT_TRUE(edit.Put(4, "PR", "Резерв"));
    scripted.answers = {ResultYes};
    ASSERT_TRUE(edit.Commit(grid));
    // Row 0 holds the titles, so the added row's index is one less than the new row count.
    database.Models.resize(database.Models.rowCount() + 1);
    const int row = database.Models.rowCount() - 1;
    // Column 8 ties the model to the new table T6; columns 1 and 2 make up the code D400-0100
    // applied below.
    for (const auto& [column, text] : std::initializer_list<std::pair<int, QString>>{{1, "D400"},
                                                                                     {2, "0100"},
                                                                                     {3, "128"},
                                                                                     {5, "8"},
                                                                                     {6, "MEM128"},
                                                                                     {7, "да"},
                                                                                     {8, "T6"},
                                                                                     {9, "2"},
                                                                                     {10, "да"},
                                                                                     {11, "да"},
                                                                                     {12, "Net"}})
        database.Models.set(row, column, text);

    QTemporaryDir dir;
    const QString path = dir.filePath("ZRT.ini");
    ASSERT_TRUE(database.WriteSettingsToIniFile(path));
    // A fresh database, so that the comparison sees only what went through the file.
    zrt::settings::ModelsDatabase next;
    ASSERT_TRUE(next.ReadSettingsFromIniFile(path));
    EXPECT_EQ(next.ProgramFunctions, grid);
    EXPECT_EQ(next.Models, database.Models);

    zrt::settings::TApplicationSettings settings(dir.filePath("settings.ini"), next);
    // Drops the question recorded by Commit, leaving only what ApplyModel says.
    scripted.clear();
    settings.ApplyModel("D400-0100");
    EXPECT_EQ(scripted.texts(), QStringList({"Зареден е профил за модел D400-0100!"}));
    EXPECT_EQ(settings.Active().FunctionTableName, "T6");
    EXPECT_EQ(settings.Active().FunctionNames, QStringList({"Нова 1", "Нова 2", "Нова 3"}));
    EXPECT_EQ(settings.Active().ProgramFunction, 3);
}

} // namespace
