// Users.lst and Users.csv as bytes and on disk: masking round trips, damaged lines, the file of an
// empty list, the exchange file both ways and the refusals that leave everything as it was.
#include "keys/core/UsersFileIo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::keys {
namespace {

// A file that cannot be opened reads as empty bytes, just as an empty file does.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UsersFileTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    // A fresh folder for each test, removed with its files when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST(UsersLstBytes, TheBytesMaskingWouldTurnIntoLineBreaksAreKeptAndReadBack) {
    // These two asserts pin the mask at 0xA5. Masking 0xA8 would give 0x0D and masking 0xAF would
    // give 0x0A, a line break in the middle of a line, so MaskByte must leave both letters as they
    // are, when writing and when reading.
    ASSERT_EQ(UsersFileMask ^ 0x0D, 0xA8); // "Ё" in Windows-1251
    ASSERT_EQ(UsersFileMask ^ 0x0A, 0xAF); // "Ї"
    EXPECT_EQ(MaskByte(0xA8), 0xA8);
    EXPECT_EQ(MaskByte(0xAF), 0xAF);
    EXPECT_EQ(MaskByte('1'), '1' ^ UsersFileMask);

    const UserRows users{{"12", "Ёлена Їванова"}, {"6400", "ЁЁЇЇ"}, {"3", "Ann; O'Neil"}};
    const UsersBytes saved = EncodeUsersLst(users);
    ASSERT_TRUE(saved.problem.isEmpty());
    // Line breaks only at the ends of the four lines of each user pair.
    EXPECT_EQ(saved.bytes.count('\n'), 6);
    // Three users make six lines, a key number line and a name line for each, so a higher count
    // would mean that a masked byte had become a break.
    EXPECT_EQ(saved.bytes.count('\r'), 6);
    const UsersRead read = DecodeUsersLst(saved.bytes);
    EXPECT_TRUE(read.problem.isEmpty());
    EXPECT_EQ(read.users, users);
}

TEST(UsersLstBytes, ACheckCharacterThatWouldBeALineBreakIsMovedByTheMask) {
    // '1' ^ A5 = 94, '9' ^ A5 = 9C: 94 ^ 9C = 08; a third byte makes it 0A or 0D.
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray line = MaskedLine(QByteArray(1, static_cast<char>(byte)));
        EXPECT_FALSE(line.contains('\n') || line.contains('\r')) << byte;
        // The expected byte is what two passes of MaskByte give, not the byte itself, because the
        // two unmasked letters mean that masking is not a plain XOR for all 256 values.
        EXPECT_EQ(UnmaskedLine(line), QByteArray(1, static_cast<char>(MaskByte(MaskByte(byte)))));
    }
}

TEST(UsersLstBytes, ADamagedLineKeepsTheUsersBeforeItAndSaysWhichKindOfLine) {
    const QByteArray good = EncodeUsersLst({{"1", "Първи"}, {"2", "Втори"}}).bytes;
    // Two users give four lines and, after the last break, an empty fifth piece. The pieces keep
    // their '\r', so joining them with '\n' gives the same bytes again.
    QList<QByteArray> lines = good.split('\n');
    struct Case {
        int line;
        const char* problem;
        int usersKept;
    };
    for (const Case& c : {Case{3, "Грешен Файл2!", 1}, Case{2, "Грешен Файл1!", 1},
                          Case{1, "Грешен Файл2!", 0}, Case{0, "Грешен Файл1!", 0}}) {
        QList<QByteArray> damaged = lines;
        // Flipping one bit is enough for the line to disagree with its check character.
        damaged[c.line][0] = static_cast<char>(damaged[c.line][0] ^ 0x01);
        const UsersRead read = DecodeUsersLst(damaged.join('\n'));
        EXPECT_EQ(read.problem, QString::fromUtf8(c.problem)) << c.line;
        EXPECT_EQ(static_cast<int>(read.users.size()), c.usersKept) << c.line;
    }
    QList<QByteArray> emptied = lines;
    // Even an empty text is stored with a check character, so a line that holds nothing before its
    // break counts as damage and not as an empty key number.
    emptied[2] = "\r";
    EXPECT_EQ(DecodeUsersLst(emptied.join('\n')).problem, "Грешен Файл1!");
    // A key number line without its name line.
    EXPECT_EQ(DecodeUsersLst(lines.mid(0, 3).join('\n') + '\n').problem, "Грешен Файл2!");
}

TEST(UsersLstBytes, AnEmptyListIsTwoLinesOfCheckCharactersAndReadsAsNoUsers) {
    const UsersBytes saved = EncodeUsersLst({});
    ASSERT_TRUE(saved.problem.isEmpty());
    // The length is given because the bytes start with a zero, at which a plain C string would
    // end.
    EXPECT_EQ(saved.bytes, QByteArray("\0\r\n\0\r\n", 6));
    const UsersRead read = DecodeUsersLst(saved.bytes);
    EXPECT_TRUE(read.problem.isEmpty());
    EXPECT_TRUE(read.users.empty());
}

TEST(UsersLstBytes, ATextWindows1251CannotHoldIsRefusedNotWrittenAsQuestionMarks) {
    // The first user could be encoded, yet no bytes come back at all, so a caller cannot write
    // half a list by mistake.
    const UsersBytes saved = EncodeUsersLst({{"1", "a"}, {"2", "Zoë 漢"}});
    EXPECT_TRUE(saved.bytes.isEmpty());
    EXPECT_TRUE(saved.problem.contains("Потребител 2")) << saved.problem.toStdString();
    EXPECT_TRUE(saved.problem.contains("漢")) << saved.problem.toStdString();
}

TEST_F(UsersFileTest, SavedUsersComeBackFromDisk) {
    const UserRows users{{"1", "Иван"}, {"2", "Мария"}, {"300", "Ёж"}};
    // SaveUsersLst returns the problem text, or nothing on success, so a false result is the good
    // one.
    ASSERT_FALSE(SaveUsersLst(Path(UsersFileName), users));
    const UsersRead read = LoadUsersLst(Path(UsersFileName));
    EXPECT_TRUE(read.problem.isEmpty());
    EXPECT_EQ(read.users, users);
    EXPECT_EQ(LoadUsersLst(Path("none.lst")).problem, "Нямате Създаден Фаил с Потребителите!");
}

TEST_F(UsersFileTest, AFailedSaveSaysWhyAndLeavesTheOldFileWhole) {
    const QString path = Path(UsersFileName);
    ASSERT_FALSE(SaveUsersLst(path, {{"1", "Иван"}}));
    const QByteArray before = ReadFile(path);

    // The encoding fails here, before the old file may be touched; comparing the bytes on disk
    // shows that it was neither emptied nor rewritten.
    const std::optional<QString> refused = SaveUsersLst(path, {{"1", "漢"}});
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->contains(path)) << refused->toStdString();
    EXPECT_EQ(ReadFile(path), before);

    // The folder "missing" does not exist, so this save fails at the disk and not in the encoding.
    // The problem must still name the path.
    const QString nowhere = Path("missing/Users.lst");
    const std::optional<QString> failed = SaveUsersLst(nowhere, {{"1", "Иван"}});
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->contains(nowhere)) << failed->toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(UsersFileTest, ExportAndImportRoundTripInWindows1251) {
    // The name is whatever follows the second semicolon, so "a;b;c" needs no quoting and an empty
    // name is allowed.
    const UserRows users{{"1", "Иван Петров"}, {"20", "a;b;c"}, {"6400", ""}};
    const QString path = Path(UsersExchangeFileName);
    ASSERT_FALSE(ExportUsersCsv(path, users));
    // The columns are the place in the list, the key number and the name. The escapes are "Иван
    // Петров" in Windows-1251, one byte per letter.
    EXPECT_EQ(ReadFile(path), QByteArray("1;1;\xC8\xE2\xE0\xED \xCF\xE5\xF2\xF0\xEE\xE2\r\n"
                                         "2;20;a;b;c\r\n3;6400;\r\n"));
    const UsersRead read = ImportUsersCsv(path);
    EXPECT_TRUE(read.problem.isEmpty());
    EXPECT_EQ(read.users, users);
}

TEST(UsersCsvBytes, ABadLineIsReportedWithItsNumberAndNothingIsTaken) {
    struct Case {
        QByteArray bytes;
        const char* lineText;
        const char* detail;
    };
    // In turn: a row with one semicolon, an empty row between users, a key number of letters, one
    // with a fraction, an empty one, and a UTF-8 character that Windows-1251 cannot hold. Rows are
    // counted from 1.
    const QList<Case> cases{
        {"1;1;a\r\n2;2\r\n", "Ред 2", "„;“"}, {"1;1;a\r\n\r\n3;3;c\r\n", "Ред 2", "„;“"},
        {"1;x;a\r\n", "Ред 1", "„x“"},        {"1;1.5;a\r\n", "Ред 1", "„1.5“"},
        {"1;;a\r\n", "Ред 1", "„“"},          {"1;1;a\n2;2;\xE6\xBC\xA2\n", "Ред 2", "漢"},
    };
    for (const Case& c : cases) {
        const UsersRead read = DecodeUsersCsv(c.bytes);
        // Users before the bad row are dropped too, unlike in DecodeUsersLst, which keeps those
        // before the damage.
        EXPECT_TRUE(read.users.empty()) << c.bytes.toStdString();
        EXPECT_TRUE(read.problem.contains(QString::fromUtf8(c.lineText)) &&
                    read.problem.contains(QString::fromUtf8(c.detail)))
            << read.problem.toStdString();
    }
}

TEST(UsersCsvBytes, KeyNumbersAreTakenAsNumbersAndAUtf8CopyIsRead) {
    // The first column is ignored: 9 and 8 neither number nor reorder the users. "007" becomes
    // "7", the spaces around 12 are dropped, and the last row needs no line break.
    const UsersRead read = DecodeUsersCsv("9;007;Иван\n8; 12 ;Ана");
    EXPECT_TRUE(read.problem.isEmpty());
    EXPECT_EQ(read.users, (UserRows{{"7", "Иван"}, {"12", "Ана"}}));
    EXPECT_TRUE(DecodeUsersCsv("").users.empty());
}

// The Windows program shows an empty list as one row of empty cells and exports it so.
TEST(UsersCsvBytes, AnEmptyListIsOneLineOfEmptyCellsBothWays) {
    const UsersBytes exported = EncodeUsersCsv({});
    ASSERT_TRUE(exported.problem.isEmpty());
    EXPECT_EQ(exported.bytes, QByteArray(";;\r\n"));
    for (const QByteArray& bytes : {QByteArray(";;\r\n"), QByteArray(";;"), QByteArray(";;\n")}) {
        const UsersRead read = DecodeUsersCsv(bytes);
        EXPECT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
        EXPECT_TRUE(read.users.empty());
        EXPECT_FALSE(read.noLines) << bytes.toStdString();
    }
    // A file with no bytes has no row of empty cells, and noLines tells it apart from an exported
    // empty list. Both give no users and no problem, so a caller that must not clear its list has
    // to check this flag.
    EXPECT_TRUE(DecodeUsersCsv("").noLines);
    // Among users an empty row is still a row without a key number.
    EXPECT_FALSE(DecodeUsersCsv("1;1;a\r\n;;\r\n").problem.isEmpty());
}

} // namespace
} // namespace zrt::keys
