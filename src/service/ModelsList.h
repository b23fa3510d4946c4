// What the service menu does to the list of models and its profile editor, without widgets: the
// filter, removing and emptying rows, and copying a model row into the profile editor.
#pragma once

#include "settings/Grid.h"
#include "settings/ProfileForm.h"

#include <QString>
#include <QStringList>

namespace zrt::service {

// The items of the profile editor's boxes.
const QStringList& SyncItems();
const QStringList& KeyLengthItems();
const QStringList& KeysMaxItems();
const QStringList& UsedKeysItems();
const QStringList& ProgramFunctionItems();

// The editor after "Изчисти": no name, "Auto", "8 byte", "64", "16", "0", every box checked.
settings::ProfileForm ClearedProfileForm();

// The profile editor filled from model row `row`; a value that is not among its box's items is
// left empty (no selection). The number of functions keeps `current`'s unless the row's table
// says otherwise.
settings::ProfileForm ProfileFormFromModel(const settings::Grid& models, int row,
                                           const settings::ProfileForm& current);

// Model and version of a row, joined by "-".
QString ModelCode(const settings::Grid& models, int row);

// Whether a model with `code` shows under the filter text `mask` ("    -    " when empty): every
// position of the mask holds a blank or the code's character there.
bool FilterShows(const QString& code, const QString& mask);

// Empties the list: one model row, numbered 1, with every other cell empty; the titles stay.
void ClearModels(settings::Grid& models);

// Removes model row `row` (from 1); the rows below move up and are numbered anew.
void RemoveModelRow(settings::Grid& models, int row);

} // namespace zrt::service
