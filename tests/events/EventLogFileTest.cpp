// The Log.csv file: its lines, how a line splits back into the six cells, Windows-1251 with CR LF,
// the atomic save, and a file that is not Windows-1251 text.
#include "events/core/EventLogFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Must be in QString's own namespace, the global one, for GoogleTest to find it and print the text
// in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace zrt::events {
namespace {

// The arguments follow the column order: number, time, group, event, key, name. The literals are
// UTF-8, hence the conversion.
EventRow Row(const char* a, const char* b, const char* c, const char* d, const char* e,
             const char* f) {
    return {QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c),
            QString::fromUtf8(d), QString::fromUtf8(e), QString::fromUtf8(f)};
}

// Opened without the Text flag, so CR LF reaches the checks as it is stored.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Returns void because the ASSERT macros need it; a failure here ends this helper and not the
// calling test.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(EventLogFile, LinesSplitBackIntoTheSixCells) {
    struct Case {
        const char* line;
        EventRow row;
    };
    // The first five separators close the first five cells, and what is left becomes the name. So
    // "7;x;y" fills two cells and puts y in the name, a line without a separator is a name alone,
    // and semicolons after the fifth stay in the name.
    const Case cases[] = {
        {"7;x;y", Row("7", "x", "", "", "", "y")},
        {"1;10.12.12 10:17:56;Врата;Врата отворена;0;",
         Row("1", "10.12.12 10:17:56", "Врата", "Врата отворена", "0", "")},
        {"2;t;g;e;42;Иван; Петров;x", Row("2", "t", "g", "e", "42", "Иван; Петров;x")},
        {";;;;;", Row("", "", "", "", "", "")},
        {"", Row("", "", "", "", "", "")},
        {"само текст", Row("", "", "", "", "", "само текст")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitEventLogLine(QString::fromUtf8(c.line)), c.row);
    }
    // The name is written without quotes, which works because it comes last and takes the rest of
    // the line.
    EXPECT_EQ(EventLogLine(Row("2", "t", "g", "e", "42", "Иван; Петров")),
              QStringLiteral("2;t;g;e;42;Иван; Петров"));
    // An empty table still gives one line, made of five separators.
    EXPECT_EQ(EventLogLines({}), QStringList{QStringLiteral(";;;;;")});
}

TEST(EventLogFile, SavesWindows1251WithCrLfAndLoadsItBackUnchanged) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Log.csv"));
    // The time cell is plain text to the file: three different forms, and the double blank in an
    // event, have to come back untouched.
    const std::vector<EventRow> rows{
        Row("1", "10.12.12 г. 10:17:56 ч.", "Ключ Верен", "Верен Ключ от вън", "42", "Иван"),
        Row("2", "2012-12-10T10:17", "Врата", "Врата заключена с  бутон", "0", ""),
        Row("3", "21052", "Аларми", "Разбита врата", "7", "Мария; склад"),
    };
    QString error;
    ASSERT_TRUE(SaveEventLog(path, rows, &error)) << error.toStdString();
    const QByteArray bytes = ReadAll(path);
    // E3 and F7 are the Windows-1251 letters г and ч, one byte each where UTF-8 would need two.
    EXPECT_TRUE(bytes.startsWith(QByteArray("1;10.12.12 \xE3. 10:17:56 \xF7.;")));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\xCC\xE0\xF0\xE8\xFF; \xF1\xEA\xEB\xE0\xE4\r\n")));
    // Three rows give three line ends, so the last line is closed as well.
    EXPECT_EQ(bytes.count("\r\n"), 3);
    const LoadedEventLog loaded = LoadEventLog(path);
    EXPECT_TRUE(loaded.problem.isEmpty());
    EXPECT_EQ(loaded.rows, rows);
}

TEST(EventLogFile, AFailedSaveLeavesTheOldFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Log.csv"));
    Write(path, "old\r\n");
    QString error;
    // Greek letters have no place in Windows-1251, so the save fails as a whole and the error
    // names the character.
    EXPECT_FALSE(SaveEventLog(path, {Row("1", "t", "g", "e", "1", "Ωμέγα")}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Ω")));
    EXPECT_EQ(ReadAll(path), QByteArray("old\r\n"));
    // Cleared so that the next check cannot pass on the earlier message.
    error.clear();
    EXPECT_FALSE(SaveEventLog(folder.filePath(QStringLiteral("missing/Log.csv")), {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(EventLogFile, LoadsUtf8AndStopsWhereTheTextIsNotWindows1251) {
    QTemporaryDir folder;
    const QString utf8 = folder.filePath(QStringLiteral("utf8.csv"));
    const QByteArray utf8Row = QStringLiteral("1;t;Врата;Врата отворена;0;Иван\n").toUtf8();
    // C2 98 is U+0098, a control character: the UTF-8 copy stops before it as well.
    Write(utf8, utf8Row + "2;\xC2\x98;x\n");
    const LoadedEventLog fromUtf8 = LoadEventLog(utf8);
    // The problem names the line where reading stopped; the rows before it are kept.
    EXPECT_TRUE(fromUtf8.problem.contains(QStringLiteral("ред 2")));
    ASSERT_EQ(fromUtf8.rows.size(), 1u);
    EXPECT_EQ(fromUtf8.rows[0][ColumnName], QStringLiteral("Иван"));

    // 98 is no character of Windows-1251, and NUL is no text.
    for (const QByteArray& spoilt : {QByteArray("2;\x98;x\r\n"), QByteArray("2;\0;x\r\n", 7)}) {
        const QString path = folder.filePath(QStringLiteral("spoilt.csv"));
        // C2 F0 E0 F2 E0 is "Врата" in Windows-1251. The third line is good, yet it must not be
        // loaded, as reading ends at the spoilt second one. The NUL case passes its length of 7,
        // or the literal would end at the NUL.
        Write(path, QByteArray("1;\xC2\xF0\xE0\xF2\xE0;x\r\n") + spoilt + "3;y;z\r\n");
        const LoadedEventLog loaded = LoadEventLog(path);
        ASSERT_EQ(loaded.rows.size(), 1u);
        EXPECT_EQ(loaded.rows[0][ColumnTime], QStringLiteral("Врата"));
        EXPECT_TRUE(loaded.problem.contains(QStringLiteral("ред 2")));
    }

    // A file that cannot be opened is told apart from an empty one by the problem text.
    const LoadedEventLog missing = LoadEventLog(folder.filePath(QStringLiteral("none.csv")));
    EXPECT_TRUE(missing.rows.empty());
    EXPECT_FALSE(missing.problem.isEmpty());
}

} // namespace
} // namespace zrt::events
