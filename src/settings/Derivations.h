// What the active settings derive from a profile or a model record: function captions, key
// position captions, and the maintenance criteria and counters present. Pure functions over the
// grids of the models database.
#pragma once

#include "settings/Grid.h"

#include <QList>
#include <QStringList>

namespace zrt::settings {

inline constexpr int FunctionPanelCount = 24;
inline constexpr int CriteriaRowCount = 10;
inline constexpr int CounterRowCount = 13;

// A profile's function names, which are also its captions: " 0.  Функция  0" … "23. Функция 23".
QStringList ProfileFunctionNames(int programFunction);

// The names of a model's programmable functions: the cells of the column of `functions` titled
// `tableName` whose type cell (the column to the left) is exactly "PF". No such column: none.
QStringList ModelFunctionNames(const Grid& functions, const QString& tableName);
// The panel caption of a model's function k: "%2d. " and the name, every space doubled.
QString ModelFunctionCaption(int k, const QString& name);
QStringList ModelFunctionCaptions(const QStringList& names);

// The cells of `column` of the maintenance table for the rows (from 1) whose identifier starts
// with `kind` ("K" for criteria, "B" for counters). A column outside the table gives none.
QStringList ProphylaxisFlags(const Grid& prophylaxis, int column, const QString& kind);

// The single key position of a controller with 64 or 110 keys.
bool HasSingleKeyPosition(int keysMax);
QStringList SingleKeyPosition(int keysMax);
// A profile's key positions: 16, 32, 64, … keys up to its capacity (999 counts as 1024, whose
// place takes 999 and then 32).
QStringList ProfileKeyPositions(int keysMax);
// A model's key positions: the layout column of `keysScheme` titled `layoutName`, one caption
// "Поз.%2d - %3d кл. (%4d памет)" (every space doubled) per non-empty "keys/memory" cell.
QStringList ModelKeyPositions(int keysMax, const Grid& keysScheme, const QString& layoutName);

// Which of `rows` rows are shown for the flags: row i exactly when flags[i] is "да".
QList<bool> VisibleRows(const QStringList& flags, int rows);

// The maintenance rows shown: those of the model's maintenance type, or every row when the
// active settings have none (the window then keeps the rows it was designed with).
QList<bool> MaintenanceRowsShown(bool profilactic, const QStringList& flags, int rows);

} // namespace zrt::settings
