#include "ModelsDatabase.h"

#include "CodePage.h"
#include "Dialogs.h"
#include "IniFile.h"

#include <QFileInfo>
#include <array>
#include <utility>

namespace zrt::settings {

namespace {

using platform::IniFile;

struct Table {
    const char* section;
    Grid ModelsDatabase::*grid;
};

// The order in which the Windows program writes the sections.
constexpr std::array<Table, 4> WriteOrder{{{"KEYS SCHEME", &ModelsDatabase::KeysScheme},
                                           {"PROPHYLAXIS", &ModelsDatabase::Prophylaxis},
                                           {"PROGRAM FUNCTIONS", &ModelsDatabase::ProgramFunctions},
                                           {"MODELS", &ModelsDatabase::Models}}};

Grid ReadGrid(const IniFile& file, const QString& section, int columnCount) {
    Grid grid(columnCount);
    for (int row = 0;; ++row) {
        grid.resize(row + 1);
        const QStringList cells = SplitRowValue(file.value(section, RowKey(row)).value_or(""));
        for (int column = 0; column < cells.size(); ++column)
            grid.set(row, column, cells.at(column));
        if (!file.value(section, RowKey(row + 1)))
            return grid;
    }
}

// Why a cell cannot be stored in the file, or empty when it can.
QString CellProblem(const QString& cell) {
    if (cell.contains(QLatin1Char(';')))
        return QStringLiteral("знака „;“");
    if (cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')))
        return QStringLiteral("нов ред");
    const QString outside = platform::CharactersOutside1251(cell);
    if (!outside.isEmpty())
        return QStringLiteral("„%1“, който не е в кодовата таблица Windows-1251").arg(outside);
    return {};
}

QString FirstCellProblem(const ModelsDatabase& database) {
    for (const Table& table : WriteOrder) {
        const Grid& grid = database.*table.grid;
        for (int row = 0; row < grid.rowCount(); ++row)
            for (int column = 0; column < grid.columnCount(); ++column)
                if (const QString problem = CellProblem(grid.at(row, column)); !problem.isEmpty())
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
    for (auto it = WriteOrder.rbegin(); it != WriteOrder.rend(); ++it) {
        Grid& grid = this->*it->grid;
        grid = ReadGrid(file, QString::fromLatin1(it->section), grid.columnCount());
    }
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
