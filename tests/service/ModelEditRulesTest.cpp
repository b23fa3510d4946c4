#include "service/ModelEditRules.h"
#include "ShippedModelsFixture.h"
#include "service/ModelsList.h"

#include <gtest/gtest.h>

using namespace zrt::service;
using zrt::dialogs::ResultNo;
using zrt::dialogs::ResultYes;
using zrt::settings::Grid;

namespace {

class ModelEditRulesTest : public zrt::service::test::ShippedModelsFixture {
protected:
    // Starts from shipped row 1, so the cells a test does not set hold acceptable values and a
    // refusal can come only from those it does set.
    ModelFields Fields(const QString& model, const QString& version) {
        ModelFields fields = FieldsFromRow(database.Models, 1);
        fields[0] = model;
        fields[1] = version;
        return fields;
    }
};

TEST_F(ModelEditRulesTest, TheBoxesOfferTheTablesOfTheDatabase) {
    // Each list ends with "не", the choice of no table. Prophylaxis tables are offered by bare
    // number.
    const ModelChoices choices = ChoicesFrom(database);
    EXPECT_EQ(choices.memoryLayouts, QStringList({"MEM128", "MEM999", "не"}));
    EXPECT_EQ(choices.functionTables, QStringList({"T1", "T2", "T3", "T4", "T5", "не"}));
    EXPECT_EQ(choices.prophylaxisTypes, QStringList({"1", "2", "3", "4", "5", "не"}));
}

TEST_F(ModelEditRulesTest, PreviewsShowColumnZeroBesideTheChosenTable) {
    const Grid functions = FunctionTablePreview(database.ProgramFunctions, "T3");
    EXPECT_EQ(functions.row(0), QStringList({"NF", "T3T", "T3"}));
    EXPECT_EQ(functions.row(14), QStringList({"14", "PF", "Функция 13"}));
    EXPECT_EQ(functions.rowCount(), 25);

    // The bare number "3" finds the column titled T3.
    const Grid prophylaxis = ProphylaxisPreview(database.Prophylaxis, "3");
    EXPECT_EQ(prophylaxis.row(0), QStringList({"№", "T3"}));
    EXPECT_EQ(prophylaxis.row(2), QStringList({"K2", "не"}));

    const Grid keys = KeysSchemePreview(database.KeysScheme, "MEM999");
    EXPECT_EQ(keys.row(8), QStringList({"8", "32/7000"}));

    // Nothing chosen, or a name that is no table: column 0 alone.
    for (const Grid& alone : {FunctionTablePreview(database.ProgramFunctions, ""),
                              FunctionTablePreview(database.ProgramFunctions, "не"),
                              ProphylaxisPreview(database.Prophylaxis, ""),
                              KeysSchemePreview(database.KeysScheme, "MEM64")}) {
        // Starts at row 0, so the title of the column beside column 0 must be empty too.
        for (int row = 0; row < alone.rowCount(); ++row)
            for (int column = 1; column < alone.columnCount(); ++column)
                EXPECT_TRUE(alone.at(row, column).isEmpty());
        // Shows that column 0 is still filled, so the preview is not merely an empty grid.
        EXPECT_FALSE(alone.at(1, 0).isEmpty());
    }
}

TEST_F(ModelEditRulesTest, ChangingARowToTheCodeOfAnotherIsAccepted) {
    scripted.answers = {ResultYes};
    const int rows = database.Models.rowCount();
    ModelFields fields = FieldsFromRow(database.Models, 2);
    fields[1] = "0100"; // row 2 becomes a second A100-0100
    fields[11] = "Net";
    // A change may produce a code that another row already has; the same clash is refused when
    // copying.
    EXPECT_EQ(CommitModelEdit(ModelEditMode::Change, database.Models, 2, fields), 2);
    EXPECT_EQ(scripted.texts(),
              QStringList({"Желаете ли промяна настройките на модел A100-0100?"}));
    EXPECT_EQ(database.Models.rowCount(), rows);
    EXPECT_EQ(ModelCode(database.Models, 1), ModelCode(database.Models, 2));
    EXPECT_EQ(database.Models.at(2, 12), "Net");
    // The number cell is no part of the fields and keeps its value.
    EXPECT_EQ(database.Models.at(2, 0), "2");
}

TEST_F(ModelEditRulesTest, CopyingWithoutAChangeOfCodeIsRefused) {
    // The question comes before the check for a taken code, so it takes a Yes to reach the
    // refusal.
    scripted.answers = {ResultYes};
    const Grid before = database.Models;
    EXPECT_EQ(CommitModelEdit(ModelEditMode::Copy, database.Models, 3, FieldsFromRow(before, 3)),
              -1);
    EXPECT_EQ(scripted.texts(), QStringList({"Желаете създаване на нов модел A100-0200?",
                                             "Профил A100-0200 вече съществува!"}));
    EXPECT_EQ(scripted.requests.at(1).title, "-Уведомление-");
    EXPECT_EQ(database.Models, before);
}

TEST_F(ModelEditRulesTest, ANewModelIsAppendedWithItsNumberCellEmpty) {
    scripted.answers = {ResultYes};
    const int rows = database.Models.rowCount();
    const ModelFields fields = Fields("D400", "0100");
    // The row count before the call, titles included, is the index of the appended row. The row
    // passed in is 0, since a new model has no source.
    EXPECT_EQ(CommitModelEdit(ModelEditMode::Add, database.Models, 0, fields), rows);
    ASSERT_EQ(database.Models.rowCount(), rows + 1);
    EXPECT_EQ(database.Models.at(rows, 0), "");
    EXPECT_EQ(FieldsFromRow(database.Models, rows), fields);
}

TEST_F(ModelEditRulesTest, DecliningTheQuestionChangesNothing) {
    const Grid before = database.Models;
    for (const ModelEditMode mode :
         {ModelEditMode::Change, ModelEditMode::Copy, ModelEditMode::Add}) {
        // Queued anew for each mode, as each commit asks once. D400-0100 is not taken, so it is
        // the No that gives -1.
        scripted.answers = {ResultNo};
        EXPECT_EQ(CommitModelEdit(mode, database.Models, 1, Fields("D400", "0100")), -1);
    }
    EXPECT_EQ(database.Models, before);
}

TEST_F(ModelEditRulesTest, CodesAreFourHexadecimalDigitsOnEachSide) {
    const struct {
        int field;
        QString text;
        QString inMessage; // empty: accepted
    } cases[] = {
        {0, "A1B0", ""},
        {0, "1234", ""},
        {1, "5678", ""},
        {0, "ABCD", ""},
        {1, "EF09", ""},
        // A letter past F is no hexadecimal digit: no controller reports it.
        {0, "Z999", "съдържа „Z“, а контролерът съобщава модела и версията си с шестнадесетични"},
        {1, "01O0", "съдържа „O“"},
        {0, "a100", "съдържа „a“"},
        {0, "G100", "главните латински A–F"},
        {0, "A10", "A10-0100"},
        {0, "A1000", "A1000-0100"},
        {1, "010", "A100-010"},
        {1, "01-0", "A100-01-0"},
        {0, "", "-0100"},
        {0, " A10", " A10-0100"},
        {0, QStringLiteral("А100"), QStringLiteral("„А“, която само прилича на латинската „A“")},
        {1, QStringLiteral("01С0"), QStringLiteral("„С“, която само прилича на латинската „C“")},
        {1, QStringLiteral("01О0"), QStringLiteral("кирилската буква „О“, а контролерът")},
        {0, QStringLiteral("Д100"), QStringLiteral("кирилската буква „Д“")},
        {7, "T;1", "„;“"},
        {10, "да\nне", "нов ред"},
        {5, "MEM✓", "Windows-1251"},
        {11, "Ωmega", "Windows-1251"},
    };
    for (const auto& c : cases) {
        ModelFields fields = Fields("A100", "0100");
        fields[c.field] = c.text;
        const QString refusal = ModelFieldsRefusal(fields);
        if (c.inMessage.isEmpty())
            EXPECT_EQ(refusal, "") << c.text.toStdString();
        else
            EXPECT_TRUE(refusal.contains(c.inMessage) && refusal.endsWith("Моделът не е записан."))
                << c.text.toStdString() << ": " << refusal.toStdString();
    }
    for (int row = 1; row < database.Models.rowCount(); ++row)
        EXPECT_EQ(ModelFieldsRefusal(FieldsFromRow(database.Models, row)), "") << row;
}

TEST_F(ModelEditRulesTest, ARowKeepsACodeTheEditorWouldRefuseWhileTheCodeIsNotChanged) {
    const QString cyrillic = QStringLiteral("А100"); // typed with the Bulgarian layout
    ModelFields fields = Fields(cyrillic, "0100");
    fields[11] = "Net";
    EXPECT_EQ(ModelFieldsRefusal(fields, cyrillic + "-0100"), "");
    fields[1] = "0200";
    EXPECT_TRUE(ModelFieldsRefusal(fields, cyrillic + "-0100").contains(QStringLiteral("„А“")));
    fields[1] = "0100";
    fields[7] = "T;1";
    EXPECT_TRUE(ModelFieldsRefusal(fields, cyrillic + "-0100").contains("„;“"))
        << "what breaks the file is refused all the same";

    // A row made before letters past F were refused: its other fields still change.
    ModelFields older = Fields("Z999", "0001");
    older[11] = "RFID";
    EXPECT_EQ(ModelFieldsRefusal(older, "Z999-0001"), "");
    older[0] = "Z998";
    EXPECT_TRUE(ModelFieldsRefusal(older, "Z999-0001").contains("„Z“"));
}

TEST_F(ModelEditRulesTest, ACopyKeepsTheCellsOfItsSourceBeyondTheFields) {
    Grid& models = database.Models;
    // The fields reach column 12, so columns 13 and 14 can come only from the source row, not from
    // what the editor hands over.
    models.setColumnCount(15);
    models.set(5, 13, "EXTRA");
    models.set(5, 14, "MORE");
    ModelFields fields = FieldsFromRow(models, 5);
    fields[1] = "0999";
    scripted.answers = {ResultYes};
    const int row = CommitModelEdit(ModelEditMode::Copy, models, 5, fields);
    ASSERT_EQ(row, models.rowCount() - 1);
    // The expected row is the source with two differences: an empty number cell and, in column 2,
    // the new version from field 1.
    QStringList expected = models.row(5);
    expected[0] = "";
    expected[2] = "0999";
    EXPECT_EQ(models.row(row), expected);
}

} // namespace
