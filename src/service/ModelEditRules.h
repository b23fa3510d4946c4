// What the model editor (TForm7) does, without widgets: the choices its boxes offer, the rows it
// fills itself from, the three previews, the refusal of what the models database cannot hold,
// and the change or the new row it writes into the models grid after its question.
#pragma once

#include "settings/Grid.h"

#include <QString>
#include <QStringList>
#include <array>

namespace zrt::settings {
class ModelsDatabase;
}

namespace zrt::service {

enum class ModelEditMode { Change = 1, Copy = 2, Add = 3 };

// The twelve fields of a model row: columns 1 to 12.
inline constexpr int ModelFieldCount = 12;
using ModelFields = std::array<QString, ModelFieldCount>;

// The items of the boxes that name a table of the database, each list ending in "не": a model
// without event memory, function table or maintenance says so.
struct ModelChoices {
    QStringList memoryLayouts; // "Памет": the key memory layout titles
    QStringList functionTables; // "Табл. Прог. Функции": name column titles ending in a digit
    QStringList prophylaxisTypes; // "Профилактика": maintenance titles without their "T"
};
ModelChoices ChoicesFrom(const settings::ModelsDatabase& database);

ModelFields FieldsFromRow(const settings::Grid& models, int row);

// The previews: column 0 of each table beside the chosen table's columns (none when nothing
// or something unknown is chosen).
settings::Grid FunctionTablePreview(const settings::Grid& functions, const QString& table);
settings::Grid ProphylaxisPreview(const settings::Grid& prophylaxis, const QString& type);
settings::Grid KeysSchemePreview(const settings::Grid& keysScheme, const QString& layout);

// Why the fields cannot become a model row, worded for the user; empty when they can. The model
// and the version are four hexadecimal digits each (0-9, A-F), as a controller reports them;
// any other letter is named, a Cyrillic one that looks like a Latin digit with its Latin twin. A
// row whose code stays `unchangedCode` (model-version) keeps it as it is. Every field must be
// storable in the models database.
QString ModelFieldsRefusal(const ModelFields& fields, const QString& unchangedCode = QString());

// After the dialog closed with OK: asks the mode's question and, on "Да", writes the fields into
// `cursorRow` (Change) or a new row at the end (Copy, Add; refused with a notice when the code
// and version are taken). A copy keeps the cells of `cursorRow` beyond the twelve fields.
// Returns the row written, or -1 when nothing changed.
int CommitModelEdit(ModelEditMode mode, settings::Grid& models, int cursorRow,
                    const ModelFields& fields);

} // namespace zrt::service
