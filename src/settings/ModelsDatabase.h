// The models database "ZRT.ini": which capabilities every known controller model has, and the
// three tables its rows refer to by name. Read into four grids at start, used from memory for
// the whole run, written back on request in the form the Windows program reads.
#pragma once

#include "settings/Grid.h"

#include <QString>

namespace zrt::settings {

// Column numbers of a model row.
namespace ModelColumn {
inline constexpr int Model = 1;
inline constexpr int Version = 2;
inline constexpr int KeysMax = 3;
inline constexpr int KeyChoice = 4;
inline constexpr int KeyLength = 5;
inline constexpr int Memory = 6;
inline constexpr int Timer = 7;
inline constexpr int FunctionTable = 8;
inline constexpr int Prophylaxis = 9;
inline constexpr int Parameters = 10;
inline constexpr int ProblemsAndReminders = 11;
inline constexpr int Synchronization = 12;
} // namespace ModelColumn

// The widths the program gives the tables. A table is as wide as the file's widest row when that
// is wider: tables created in the program add column pairs to the programmable functions, and a
// newer release may add columns to any table.
inline constexpr int ModelsColumns = 13;
inline constexpr int ProgramFunctionsColumns = 11;
inline constexpr int ProphylaxisColumns = 6;
inline constexpr int KeysSchemeColumns = 3;

class ModelsDatabase {
public:
    Grid Models{ModelsColumns};                     // "MODELS"
    Grid ProgramFunctions{ProgramFunctionsColumns}; // "PROGRAM FUNCTIONS"
    Grid Prophylaxis{ProphylaxisColumns};           // "PROPHYLAXIS"
    Grid KeysScheme{KeysSchemeColumns};             // "KEYS SCHEME"

    // Fills the four grids from the file. A missing or unreadable file shows the plain message
    // of the Windows program and leaves the grids as they were.
    bool ReadSettingsFromIniFile(const QString& path);
    // Writes the four grids into the file, keeping its other sections and, after each table's
    // rows, the lines of the table's section that a read does not take. A cell the file cannot
    // hold (a ";", a line break, a character outside Windows-1251), a kept line that a written
    // row would hide from the next read, or a failed write is reported as a problem message,
    // and the file is left as it was.
    bool WriteSettingsToIniFile(const QString& path) const;
};

// Why a cell cannot be stored in the file (a ";", a line break, a character outside
// Windows-1251), worded for a message; empty when it can.
QString StoredCellProblem(const QString& cell);

// The cells of one stored row: the texts between consecutive ";" (the text before the first
// ";" is dropped, a closing ";" gives a last empty cell).
QStringList SplitRowValue(const QString& value);
// A row in its stored form: every cell preceded by ";", one more ";" at the end.
QString JoinRowValue(const QStringList& cells);
// The key of grid row `row`: "RC" + row + "CC0".
QString RowKey(int row);

} // namespace zrt::settings
