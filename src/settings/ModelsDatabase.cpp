#include "settings/ModelsDatabase.h"

#include "dialogs/core/Dialogs.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>

namespace zrt::settings {

namespace {

using platform::IniFile;

struct Table {
    const char* section;
    Grid ModelsDatabase::*grid;
    int columns; // the least width the program gives the table
};

// The order in which the Windows program writes the sections.
constexpr std::array<Table, 4> WriteOrder{
    {{"KEYS SCHEME", &ModelsDatabase::KeysScheme, KeysSchemeColumns},
     {"PROPHYLAXIS", &ModelsDatabase::Prophylaxis, ProphylaxisColumns},
     {"PROGRAM FUNCTIONS", &ModelsDatabase::ProgramFunctions, ProgramFunctionsColumns},
     {"MODELS", &ModelsDatabase::Models, ModelsColumns}}};

// The cells a stored value holds; the closing ";" ends the last cell and adds none.
int StoredCellCount(const QString& value) {
    const auto cells = static_cast<int>(SplitRowValue(value).size());
    return value.endsWith(QLatin1Char(';')) ? cells - 1 : cells;
}

// The rows the read takes from a section: row 0 always, then while the next key exists.
int RowsRead(const IniFile& file, const QString& section) {
    int rows = 1;
    while (file.value(section, RowKey(rows)))
        ++rows;
    return rows;
}

// The grid row a key names ("RC" + row + "CC0", any letter case), or -1.
int RowOfKey(const QString& key) {
    static const QRegularExpression rowKey(QStringLiteral("^RC(0|[1-9][0-9]{0,8})CC0$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = rowKey.match(key);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A value whose text before the first ";" is not empty loses that text on reading.
bool ReadWhole(const QString& value) {
    return value.isEmpty() || value.startsWith(QLatin1Char(';'));
}

Grid ReadGrid(const IniFile& file, const Table& table) {
    const QString section = QString::fromLatin1(table.section);
    const int rows = RowsRead(file, section);
    QStringList values;
    for (int row = 0; row < rows; ++row)
        values.append(file.value(section, RowKey(row)).value_or(QString()));
    // A file from a newer release may hold more columns than this one knows: they are kept.
    int columns = table.columns;
    for (const QString& value : values)
        columns = std::max(columns, StoredCellCount(value));
    Grid grid(columns);
    grid.resize(rows);
    for (int row = 0; row < rows; ++row) {
        const QStringList cells = SplitRowValue(values.at(row));
        for (int column = 0; column < cells.size(); ++column)
            grid.set(row, column, cells.at(column));
    }
    return grid;
}

// The lines of a table's sections that the read does not take: comments, other keys, repeated
// keys, rows after a gap in the numbering, repeated sections and rows with text before their
// first ";". A save writes them back after the rows.
struct LinesNotRead {
    QStringList kept;
    // Kept lines that a row the save writes would hide from the next read.
    QStringList hidden;
};

LinesNotRead LinesTheReadLeaves(const IniFile& file, const QString& section, int rowsWritten) {
    LinesNotRead result;
    const int rowsRead = RowsRead(file, section);
    const QList<QList<IniFile::Line>> sections = file.sectionLines(section);
    for (qsizetype s = 0; s < sections.size(); ++s) {
        QSet<QString> keysSeen;
        for (const IniFile::Line& line : sections.at(s)) {
            // Only the first entry of a key in the first section is ever looked up.
            bool lookedUp = false;
            if (s == 0 && !line.key.isEmpty()) {
                const QString key = line.key.toCaseFolded();
                lookedUp = !keysSeen.contains(key);
                keysSeen.insert(key);
            }
            const int row = lookedUp ? RowOfKey(line.key) : -1;
            if (row >= 0 && row < rowsRead && ReadWhole(line.value))
                continue;
            result.kept.append(line.text);
            if (row >= 0 && row < rowsWritten)
                result.hidden.append(QLatin1Char('[') + section + QStringLiteral("] ") + line.text);
        }
    }
    return result;
}

QString FirstCellProblem(const ModelsDatabase& database) {
    for (const Table& table : WriteOrder) {
        const Grid& grid = database.*table.grid;
        for (int row = 0; row < grid.rowCount(); ++row)
            for (int column = 0; column < grid.columnCount(); ++column)
                if (const QString problem = StoredCellProblem(grid.at(row, column));
                    !problem.isEmpty())
                    return QStringLiteral("Таблица %1, ред %2, колона %3: текстът „%4“ съдържа "
                                          "%5 и не може да бъде записан в базата с модели!")
                        .arg(QString::fromLatin1(table.section))
                        .arg(row)
                        .arg(column)
                        .arg(grid.at(row, column), problem);
    }
    return {};
}

QString HiddenLinesRefusal(const QString& path, const QStringList& lines) {
    constexpr qsizetype Listed = 10;
    QStringList listed = lines.mid(0, Listed);
    if (lines.size() > Listed)
        listed.append(QStringLiteral("… и още %1").arg(lines.size() - Listed));
    return QStringLiteral("Базата с модели не е записана: файлът %1 съдържа редове, които "
                          "програмата не е заредила, а записът би ги скрил:\r\n%2\r\n"
                          "Поправете номерацията им или ги изтрийте във файла и запишете отново.")
        .arg(path, listed.join(QStringLiteral("\r\n")));
}

} // namespace

QString StoredCellProblem(const QString& cell) {
    if (cell.contains(QLatin1Char(';')))
        return QStringLiteral("знака „;“");
    if (cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')))
        return QStringLiteral("нов ред");
    const QString outside = platform::CharactersOutside1251(cell);
    if (!outside.isEmpty())
        return QStringLiteral("„%1“, който не е в кодовата таблица Windows-1251").arg(outside);
    return {};
}

QStringList SplitRowValue(const QString& value) {
    QStringList cells = value.split(QLatin1Char(';'));
    cells.removeFirst();
    return cells;
}

QString JoinRowValue(const QStringList& cells) {
    return QLatin1Char(';') + cells.join(QLatin1Char(';')) + QLatin1Char(';');
}

QString RowKey(int row) {
    return QStringLiteral("RC%1CC0").arg(row);
}

bool ModelsDatabase::ReadSettingsFromIniFile(const QString& path) {
    IniFile file;
    QString error;
    if (!QFileInfo(path).isFile() || !file.load(path, &error)) {
        dialogs::dialogs().ShowMessage(QStringLiteral("IniFile \r\n") + path +
                                           QStringLiteral("\r\n not Exist or is Corupted!"),
                                       nullptr);
        return false;
    }
    for (auto it = WriteOrder.rbegin(); it != WriteOrder.rend(); ++it)
        this->*it->grid = ReadGrid(file, *it);
    return true;
}

bool ModelsDatabase::WriteSettingsToIniFile(const QString& path) const {
    const QString refusal = FirstCellProblem(*this);
    if (!refusal.isEmpty()) {
        dialogs::dialogs().Problem(refusal);
        return false;
    }
    IniFile file;
    QString error;
    if (QFileInfo::exists(path) && !file.load(path, &error)) {
        dialogs::dialogs().Problem(QStringLiteral("Файлът %1 не може да бъде прочетен (%2)! "
                                                  "Базата с модели не е записана.")
                                       .arg(path, error));
        return false;
    }
    std::array<LinesNotRead, WriteOrder.size()> notRead;
    QStringList hidden;
    for (std::size_t i = 0; i < WriteOrder.size(); ++i) {
        notRead[i] = LinesTheReadLeaves(file, QString::fromLatin1(WriteOrder[i].section),
                                        (this->*WriteOrder[i].grid).rowCount());
        hidden += notRead[i].hidden;
    }
    if (!hidden.isEmpty()) {
        dialogs::dialogs().Problem(HiddenLinesRefusal(path, hidden));
        return false;
    }
    for (std::size_t i = 0; i < WriteOrder.size(); ++i) {
        const QString section = QString::fromLatin1(WriteOrder[i].section);
        const Grid& grid = this->*WriteOrder[i].grid;
        file.eraseSection(section);
        for (int row = 0; row < grid.rowCount(); ++row)
            file.setValue(section, RowKey(row), JoinRowValue(grid.row(row)));
        for (const QString& line : notRead[i].kept)
            file.appendLine(section, line);
    }
    if (!file.save(path, platform::TextEncoding::Windows1251, &error)) {
        dialogs::dialogs().Problem(
            QStringLiteral("Базата с модели не може да бъде записана в %1 (%2)!").arg(path, error));
        return false;
    }
    return true;
}

} // namespace zrt::settings
