#include "settings/ModelsDatabase.h"
#include "SettingsFixtures.h"
#include "dialogs/core/ScriptedDialogs.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zrt::settings;
using zrt::dialogs::ScopedDialogs;
using zrt::dialogs::ScriptedDialogs;

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so a test that
// compares against this result first checks that it is not empty. The file is opened without text
// translation, which keeps CR LF visible.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file. A failed ASSERT leaves only this helper, and the calling test carries
// on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ModelsDatabaseTest : public ::testing::Test {
protected:
    // The text stays on disk at path after the read, so a later save to path meets exactly this
    // file and has to deal with its extra lines.
    ModelsDatabase readText(const QByteArray& text) {
        WriteAll(path, text);
        ModelsDatabase database;
        EXPECT_TRUE(database.ReadSettingsFromIniFile(path));
        return database;
    }

    // The order of these members matters. The recorder must exist before it is installed and must
    // outlive the installation, and dir must be built before path is derived from it.
    ScriptedDialogs scripted;
    ScopedDialogs installed{scripted};
    QTemporaryDir dir;
    QString path = dir.filePath("ZRT.ini");
};

// Splitting drops what stands before the first ";" and starts a new cell after each one. A closing
// ";" therefore yields an empty last cell, and a value without any ";" has no cells. Joining puts
// a ";" on both ends, so a joined row splits into one cell more than it had.
TEST(StoredRow, CellsLieBetweenSemicolons) {
    EXPECT_EQ(SplitRowValue(";a;b;"), QStringList({"a", "b", ""}));
    EXPECT_EQ(SplitRowValue(";a;;b;"), QStringList({"a", "", "b", ""}));
    EXPECT_EQ(SplitRowValue("no semicolon"), QStringList());
    EXPECT_EQ(SplitRowValue("lead;a"), QStringList({"a"}));
    EXPECT_EQ(JoinRowValue({"a", "", "b"}), ";a;;b;");
    EXPECT_EQ(RowKey(12), "RC12CC0");
}

// Section names and keys match in either case. Reading stops at the first missing number: KEYS
// SCHEME has rows 0 and 1 but no RC2CC0, so RC3CC0 is not read and the count is 2. Row 0 exists in
// any event, which gives MODELS its empty heading and makes an empty or absent section count 1.
TEST_F(ModelsDatabaseTest, RowsRunWhileTheNextKeyExists) {
    const ModelsDatabase database = readText("[models]\r\n"
                                             "rc1cc0=;1;A100;\r\n"
                                             "RC2CC0=;2;A101;x;y\r\n"
                                             "[KEYS SCHEME]\r\n"
                                             "RC0CC0=;t;L1;L2;\r\n"
                                             "RC1CC0=;1;16/8000;\r\n"
                                             "RC3CC0=;3;lost;\r\n"
                                             "[PROPHYLAXIS]\r\n");
    EXPECT_EQ(database.Models.rowCount(), 3);
    EXPECT_EQ(database.Models.row(0), QStringList(13, QString()));
    EXPECT_EQ(database.Models.at(1, 1), "A100");
    EXPECT_EQ(database.Models.at(2, 2), "x");
    EXPECT_EQ(database.Models.at(2, 3), "y") << "no closing \";\": no empty last cell";
    EXPECT_EQ(database.KeysScheme.rowCount(), 2);
    EXPECT_EQ(database.KeysScheme.at(1, 1), "16/8000");
    EXPECT_EQ(database.Prophylaxis.rowCount(), 1);
    EXPECT_EQ(database.ProgramFunctions.rowCount(), 1);
}

TEST_F(ModelsDatabaseTest, AMissingFileShowsTheMessageAndKeepsTheGrids) {
    ModelsDatabase database = test::ShippedModels();
    // The failed read must not touch what is already loaded, so a copy is taken to compare with
    // afterwards.
    const ModelsDatabase before = database;
    EXPECT_FALSE(database.ReadSettingsFromIniFile(dir.filePath("none.ini")));
    EXPECT_EQ(scripted.plainMessages, QStringList({"IniFile \r\n" + dir.filePath("none.ini") +
                                                   "\r\n not Exist or is Corupted!"}));
    EXPECT_TRUE(database.Models == before.Models);
}

TEST_F(ModelsDatabaseTest, TheShippedFileSavesBackByteForByte) {
    const QByteArray shipped = ReadAll(test::ShippedModelsFile());
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_FALSE(shipped.contains("\n\n")) << "CR LF line ends";
    // Equal counts mean that no LF stands without a CR before it.
    EXPECT_EQ(shipped.count("\r\n"), shipped.count('\n'));

    const ModelsDatabase database = test::ShippedModels();
    EXPECT_EQ(database.Models.rowCount(), 13);
    EXPECT_EQ(database.ProgramFunctions.rowCount(), 25);
    EXPECT_EQ(database.Prophylaxis.rowCount(), 24);
    EXPECT_EQ(database.KeysScheme.columnTitled("MEM999"), 2);
    EXPECT_EQ(database.Models.at(1, ModelColumn::Model) + "-" +
                  database.Models.at(1, ModelColumn::Version),
              "A100-0100");
    EXPECT_EQ(database.ProgramFunctions.at(1, 2), QStringLiteral("Автоматичен режим"));

    // Nothing exists at path yet, so no earlier file there can supply the bytes compared below.
    ASSERT_TRUE(database.WriteSettingsToIniFile(path));
    EXPECT_EQ(ReadAll(path), shipped);
    ModelsDatabase back;
    ASSERT_TRUE(back.ReadSettingsFromIniFile(path));
    EXPECT_TRUE(back.Models == database.Models);
    EXPECT_TRUE(back.ProgramFunctions == database.ProgramFunctions);
    EXPECT_TRUE(back.Prophylaxis == database.Prophylaxis);
    EXPECT_TRUE(back.KeysScheme == database.KeysScheme);
}

// The encoding is found from the content on reading, while the save has one fixed encoding. The
// UTF-8 copy at path is overwritten, and the result must equal the shipped bytes, with nothing of
// the UTF-8 form left.
TEST_F(ModelsDatabaseTest, AUtf8CopyReadsTheSameAndIsWrittenBackAsWindows1251) {
    const QByteArray shipped = ReadAll(test::ShippedModelsFile());
    const QString text = QStringDecoder("windows-1251").decode(shipped);
    const ModelsDatabase fromUtf8 = readText(text.toUtf8());
    const ModelsDatabase original = test::ShippedModels();
    // This table holds Cyrillic text, so it would differ if the copy were decoded wrongly.
    EXPECT_TRUE(fromUtf8.ProgramFunctions == original.ProgramFunctions);
    EXPECT_TRUE(fromUtf8.Models == original.Models);
    ASSERT_TRUE(fromUtf8.WriteSettingsToIniFile(path));
    EXPECT_EQ(ReadAll(path), shipped);
}

// The foreign section moves to the front and the four tables follow it, with MODELS last although
// it came first in the old file. RC0CC0 is replaced by the grid's row, while RC7CC0 stands after a
// gap, belongs to no grid row and is kept behind the rows. The saved row has 13 cells and so 14
// semicolons.
TEST_F(ModelsDatabaseTest, WritingKeepsOtherSectionsAndPutsTheTablesInTheirOrder) {
    WriteAll(path, "[MODELS]\r\nRC0CC0=;old;\r\nRC7CC0=;after a gap;\r\n[Mine]\r\nkeep=1\r\n");
    ModelsDatabase database;
    // A new database already has row 0 in its grids, so no resize is needed before setting a cell.
    database.Models.set(0, 1, "new");
    ASSERT_TRUE(database.WriteSettingsToIniFile(path));
    const QString written = QString::fromLatin1(ReadAll(path));
    EXPECT_TRUE(written.startsWith("[Mine]\r\nkeep=1\r\n[KEYS SCHEME]\r\n"))
        << written.toStdString();
    EXPECT_LT(written.indexOf("[PROPHYLAXIS]"), written.indexOf("[PROGRAM FUNCTIONS]"));
    EXPECT_TRUE(
        written.endsWith("[MODELS]\r\nRC0CC0=;;new;;;;;;;;;;;;\r\nRC7CC0=;after a gap;\r\n"))
        << written.toStdString();
}

TEST_F(ModelsDatabaseTest, EveryTableTakesItsWidthFromTheFileSoNewerColumnsSurviveASave) {
    // The sections stand in the order a save uses and every row is as wide as its table, so the
    // saved file can be compared byte for byte. The MODELS heading has 14 cells, one more than the
    // usual 13, which puts Extra in column 13.
    const QByteArray newer = "[KEYS SCHEME]\r\n"
                             "RC0CC0=;P;MEM128;MEM999;MEM4K;\r\n"
                             "RC1CC0=;1;16/8000;16/8000;32/9000;\r\n"
                             "[PROPHYLAXIS]\r\n"
                             "RC0CC0=;N;T1;T2;T3;T4;T5;T6;\r\n"
                             "RC1CC0=;K1;a;a;a;a;a;a;\r\n"
                             "[PROGRAM FUNCTIONS]\r\n"
                             "RC0CC0=;NF;T1T;T1;T2T;T2;T3T;T3;T4T;T4;T5T;T5;\r\n"
                             "[MODELS]\r\n"
                             "RC0CC0=;N;M;V;K;C;S;Mem;Clk;F;P;Par;Pr;Sync;Extra;\r\n"
                             "RC1CC0=;1;A100;0100;999;a;8;MEM999;a;T1;1;a;a;Auto;EXTRA;\r\n";
    const ModelsDatabase database = readText(newer);
    EXPECT_EQ(database.KeysScheme.columnCount(), 4);
    EXPECT_EQ(database.Prophylaxis.columnCount(), 7);
    EXPECT_EQ(database.Models.columnCount(), 14);
    EXPECT_EQ(database.Models.at(1, 13), "EXTRA");
    ASSERT_TRUE(database.WriteSettingsToIniFile(path));
    EXPECT_EQ(ReadAll(path), newer);
}

TEST_F(ModelsDatabaseTest, LinesTheReadLeavesAreWrittenBackAfterTheRows) {
    // Holds each kind of line a read passes over: rows after a gap, a hand-written remark, a
    // foreign key, a repeated key and a repeated section.
    const QByteArray file = "[KEYS SCHEME]\r\n"
                            "RC0CC0=;P;L1;L2;\r\n"
                            "RC2CC0=;2;after a gap;;\r\n"
                            "[PROPHYLAXIS]\r\n"
                            "; written by hand\r\n"
                            "RC0CC0=;N;T1;T2;T3;T4;T5;\r\n"
                            "Note=checked in May\r\n"
                            "[PROGRAM FUNCTIONS]\r\n"
                            "RC0CC0=;NF;T1T;T1;T2T;T2;T3T;T3;T4T;T4;T5T;T5;\r\n"
                            "[MODELS]\r\n"
                            "RC0CC0=;N;M;V;K;C;S;Mem;Clk;F;P;Par;Pr;Sync;\r\n"
                            "RC1CC0=;1;A100;0100;999;a;8;MEM999;a;T1;1;a;a;Auto;\r\n"
                            "RC1CC0=;1;repeated key;;;;;;;;;;;;\r\n"
                            "RC3CC0=;3;after a gap;;;;;;;;;;;;\r\n"
                            "[models]\r\n"
                            "RC9CC0=;9;repeated section;;;;;;;;;;;;\r\n";
    const ModelsDatabase database = readText(file);
    // Rows 0 and 1 only: RC2CC0 is missing, which leaves out RC3CC0, and the second [models]
    // section adds nothing.
    ASSERT_EQ(database.Models.rowCount(), 2);
    ASSERT_EQ(database.KeysScheme.rowCount(), 1);
    ASSERT_TRUE(database.WriteSettingsToIniFile(path));
    const QByteArray written = ReadAll(path);
    // Splitting at LF leaves the CR on each piece, so adding the LF back searches for the complete
    // line. Section headings are skipped because the loop asks only that the lines under them
    // survive.
    for (const QByteArray& kept : file.split('\n'))
        EXPECT_TRUE(kept.startsWith('[') || written.contains(kept + '\n')) << kept.toStdString();

    // The next read shows the same tables, and saving it again writes the same file.
    const ModelsDatabase back = readText(written);
    // The repeated RC1CC0 must be written after the real one, since the first of two equal keys is
    // the one read. Otherwise row 1 would change here.
    EXPECT_EQ(back.Models, database.Models);
    EXPECT_EQ(back.KeysScheme, database.KeysScheme);
    ASSERT_TRUE(back.WriteSettingsToIniFile(path));
    EXPECT_EQ(ReadAll(path), written);
}

// In the first case two rows are read and the grid then grows to four, so its new row 3 would take
// the key of the unread RC3CC0 line. In the second the row count stays 2, but the text A100 before
// the first ";" never reached a cell. Both saves must fail, quote the line at risk and leave the
// file as it was.
TEST_F(ModelsDatabaseTest, ASaveThatWouldHideALineItDidNotReadIsRefusedNamingIt) {
    const struct {
        QByteArray models;
        int rows; // the models grid's rows when it is saved
        QString named;
    } cases[] = {
        // The table grew over a row that stood after a gap in the numbering.
        {"RC0CC0=;N;\r\nRC1CC0=;1;A100;\r\nRC3CC0=;3;A300;\r\n", 4, "[MODELS] RC3CC0=;3;A300;"},
        // Text before the first ";" is no cell: writing the row would lose it.
        {"RC0CC0=;N;\r\nRC1CC0=A100;0100;\r\n", 2, "[MODELS] RC1CC0=A100;0100;"},
    };
    for (const auto& c : cases) {
        const QByteArray file = "[MODELS]\r\n" + c.models;
        ModelsDatabase database = readText(file);
        database.Models.resize(c.rows);
        // Clears what earlier passes recorded, so that exactly one request can be expected for
        // this save.
        scripted.clear();
        EXPECT_FALSE(database.WriteSettingsToIniFile(path));
        ASSERT_EQ(scripted.requests.size(), 1);
        EXPECT_EQ(scripted.requests[0].title, "-Проблем-");
        EXPECT_TRUE(scripted.requests[0].text.contains(c.named))
            << scripted.requests[0].text.toStdString();
        EXPECT_EQ(ReadAll(path), file);
    }
}

// The width is the larger of 11 and the widest row. NF with 12 further cells makes 13, and in the
// last case the heading has 3 cells while row 1 has 13, so looking at the heading alone would lose
// cells.
TEST_F(ModelsDatabaseTest, TheFunctionTablesTakeTheirWidthFromTheFile) {
    const struct {
        QByteArray section;
        int columns;
    } cases[] = {
        {"RC0CC0=;NF;T1T;T1;\r\n", 11},                     // narrower: the designed 11
        {"RC0CC0=;NF;1;2;3;4;5;6;7;8;9;10;11;12;\r\n", 13}, // closing ";" adds no cell
        {"RC0CC0=;NF;T1T;T1;\r\nRC1CC0=;1;a;b;c;d;e;f;g;h;i;j;k;l\r\n", 13}, // the widest row
    };
    for (const auto& c : cases) {
        const ModelsDatabase database = readText("[PROGRAM FUNCTIONS]\r\n" + c.section);
        EXPECT_EQ(database.ProgramFunctions.columnCount(), c.columns) << c.section.toStdString();
        ASSERT_TRUE(database.WriteSettingsToIniFile(path));
        ModelsDatabase back;
        ASSERT_TRUE(back.ReadSettingsFromIniFile(path));
        EXPECT_EQ(back.ProgramFunctions, database.ProgramFunctions);
    }
}

// The text is put into a cell, and the second string is what the message must contain to tell the
// user the cause.
struct RefusedCell {
    const char* text;
    const char* mentioned;
};

// Joins the fixture's path and dialogs with a parameter, which the plain fixture lacks.
class ModelsDatabaseRefusals : public ModelsDatabaseTest,
                               public ::testing::WithParamInterface<RefusedCell> {};

// Three kinds of cell cannot be stored: a character outside Windows-1251, the ";" that separates
// cells, and a line break that would end the row early. The message has to name the section and
// the row. The check must come before the file is opened for writing, because the old content has
// to survive.
TEST_P(ModelsDatabaseRefusals, ACellTheFileCannotHoldIsRefusedAndTheFileKept) {
    WriteAll(path, "[MODELS]\r\nRC0CC0=;old;\r\n");
    ModelsDatabase database = test::ShippedModels();
    database.Models.set(3, ModelColumn::Memory, QString::fromUtf8(GetParam().text));
    EXPECT_FALSE(database.WriteSettingsToIniFile(path));
    ASSERT_EQ(scripted.requests.size(), 1);
    EXPECT_EQ(scripted.requests[0].title, "-Проблем-");
    const QString message = scripted.requests[0].text;
    EXPECT_TRUE(message.contains("MODELS") && message.contains(QStringLiteral("ред 3")) &&
                message.contains(QString::fromUtf8(GetParam().mentioned)))
        << message.toStdString();
    EXPECT_EQ(ReadAll(path), "[MODELS]\r\nRC0CC0=;old;\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cells, ModelsDatabaseRefusals,
                         ::testing::Values(RefusedCell{"MEM 中", "中"}, RefusedCell{"a;b", ";"},
                                           RefusedCell{"two\nlines", "нов ред"}));

} // namespace
