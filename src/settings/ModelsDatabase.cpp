#include "ModelsDatabase.h"

#include "CodePage.h"
#include "Dialogs.h"
#include "IniFile.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <utility>

namespace zrt::settings {

namespace {

using platform::IniFile;

struct Table {
    const char* section;
    Grid ModelsDatabase::*grid;
    int columns; // the width the program gives the table
    // The programmable-function tables grow by a column pair for every table the technician
    // creates, so the file's widest row sets their width.
    bool widthFromFile;
};

// The order in which the Windows program writes the sections.
constexpr std::array<Table, 4> WriteOrder{
    {{"KEYS SCHEME", &ModelsDatabase::KeysScheme, KeysSchemeColumns, false},
     {"PROPHYLAXIS", &ModelsDatabase::Prophylaxis, ProphylaxisColumns, false},
     {"PROGRAM FUNCTIONS", &ModelsDatabase::ProgramFunctions, ProgramFunctionsColumns, true},
     {"MODELS", &ModelsDatabase::Models, ModelsColumns, false}}};

// The cells a stored value holds; the closing ";" ends the last cell and adds none.
int StoredCellCount(const QString& value) {
    const auto cells = static_cast<int>(SplitRowValue(value).size());
    return value.endsWith(QLatin1Char(';')) ? cells - 1 : cells;
}

Grid ReadGrid(const IniFile& file, const Table& table) {
    const QString section = QString::fromLatin1(table.section);
    QStringList values{file.value(section, RowKey(0)).value_or("")};
    while (const auto next = file.value(section, RowKey(static_cast<int>(values.size()))))
        values.append(*next);
    int columns = table.columns;
    if (table.widthFromFile)
        for (const QString& value : values)
            columns = std::max(columns, StoredCellCount(value));
    Grid grid(columns);
    grid.resize(static_cast<int>(values.size()));
    for (int row = 0; row < values.size(); ++row) {
        const QStringList cells = SplitRowValue(values.at(row));
        for (int column = 0; column < cells.size(); ++column)
            grid.set(row, column, cells.at(column));
    }
    return grid;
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
    for (const Table& table : WriteOrder) {
        const QString section = QString::fromLatin1(table.section);
        const Grid& grid = this->*table.grid;
        file.eraseSection(section);
        for (int row = 0; row < grid.rowCount(); ++row)
            file.setValue(section, RowKey(row), JoinRowValue(grid.row(row)));
    }
    if (!file.save(path, platform::TextEncoding::Windows1251, &error)) {
        dialogs::dialogs().Problem(
            QStringLiteral("Базата с модели не може да бъде записана в %1 (%2)!").arg(path, error));
        return false;
    }
    return true;
}

} // namespace zrt::settings
