// ApplyModel: the part of the settings object that copies a models-database record into the
// active settings and reshapes the windows for it.
#include "settings/ApplicationSettings.h"

#include "dialogs/core/Dialogs.h"
#include "settings/Derivations.h"
#include "settings/ModelSearch.h"
#include "settings/ModelsDatabase.h"

namespace zrt::settings {

namespace {

const QString Yes = QStringLiteral("да");
const QString No = QStringLiteral("не");

// Surrounding blanks are ignored, so " 64 " gives 64; empty text, other text or a number too large
// for int gives 0.
int IntegerOrZero(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// Searches first, then tells the user which record was chosen, and only then changes the active
// settings through applyModelRow. An inexact match is applied in the same way as an exact one;
// only the message differs.
void TApplicationSettings::ApplyModel(const QString& code) {
    const ModelRow found = FindModelRow(database_.Models, code);
    if (found.row < 0) {
        dialogs::dialogs().Problem(
            QStringLiteral("Няма профил с настройки за система ") + code +
            QStringLiteral(" или подобен на него! Зареден е стандартен Профил с ограничена "
                           "функционалност! Моля истеглете си последната версия от сайта на "
                           "фирма Vorn!"));
        // Nothing has been copied from the database at this point, so profile 0 is activated
        // instead of a model row and the function ends here.
        ActivateProfile(0);
        return;
    }
    const Grid& models = database_.Models;
    const QString model = models.at(found.row, ModelColumn::Model) + QLatin1Char('-') +
                          models.at(found.row, ModelColumn::Version);
    if (found.exact) {
        dialogs::dialogs().Notice(QStringLiteral("Зареден е профил за модел ") + model +
                                  QStringLiteral("!"));
    } else {
        dialogs::dialogs().Problem(
            QStringLiteral("Няма профил с настройки за система ") + code +
            QStringLiteral(" зареден е най-близкият до него ") + model +
            QStringLiteral("! Възможно е при работа с програмата да имате проблеми с някой "
                           "функции и възможности! Моля истеглете си последната версия от "
                           "сайта на фирма Vorn!"));
    }
    applyModelRow(found.row);
}

// Copies one row into active_, then derives the captions, flags and key positions from the fields
// just set. The order matters: the derivations read FunctionTableName, Profilactic,
// ProphylaxisType and KeysMax from active_, not from the row.
void TApplicationSettings::applyModelRow(int row) {
    const Grid& models = database_.Models;
    auto cell = [&](int column) { return models.at(row, column); };

    active_.Synchronization = cell(ModelColumn::Synchronization);
    active_.ModelName = cell(ModelColumn::Model) + QLatin1Char('-') + cell(ModelColumn::Version);
    active_.KeyLength = IntegerOrZero(cell(ModelColumn::KeyLength));
    // This cell must be exactly "да" to switch the option on, so an empty cell means off.
    // Profilactic and Memory below work the other way round: anything except exactly "не", even an
    // empty cell, means on.
    active_.Timer = cell(ModelColumn::Timer) == Yes;
    active_.KeysMax = IntegerOrZero(cell(ModelColumn::KeysMax));
    // The count is not taken from the row; -1 replaces whatever an earlier selection left here.
    active_.UsedKeys = -1;
    active_.FunctionTableName = cell(ModelColumn::FunctionTable);
    active_.ProblemsAndReminders = cell(ModelColumn::ProblemsAndReminders) == Yes;
    active_.Parameters = cell(ModelColumn::Parameters) == Yes;
    active_.Profilactic = cell(ModelColumn::Prophylaxis) != No;
    active_.ProphylaxisType = active_.Profilactic ? cell(ModelColumn::Prophylaxis) : QString();
    active_.Memory = cell(ModelColumn::Memory) != No;

    // The cell holds either "не" or the title of a column in the programmable functions table, so
    // "не" must be caught before the lookup.
    active_.FunctionNames =
        active_.FunctionTableName == No
            ? QStringList()
            : ModelFunctionNames(database_.ProgramFunctions, active_.FunctionTableName);
    active_.ProgramFunction = static_cast<int>(active_.FunctionNames.size());
    reshapeFunctionPanels(ModelFunctionCaptions(active_.FunctionNames));

    // Both lists are emptied first because the branch below fills them only for a model with
    // maintenance; otherwise the flags of the previous model would remain.
    active_.CriteriaFlags.clear();
    active_.CounterFlags.clear();
    if (active_.Profilactic) {
        // Titles in the maintenance table carry a leading "T": a type cell of "2" selects the
        // column titled "T2". An unknown title gives -1, for which ProphylaxisFlags returns no
        // flags.
        const int column =
            database_.Prophylaxis.columnTitled(QStringLiteral("T") + active_.ProphylaxisType);
        active_.CriteriaFlags =
            ProphylaxisFlags(database_.Prophylaxis, column, QStringLiteral("K"));
        active_.CounterFlags = ProphylaxisFlags(database_.Prophylaxis, column, QStringLiteral("B"));
        reshapeMaintenanceRows(VisibleRows(active_.CriteriaFlags, CriteriaRowCount),
                               VisibleRows(active_.CounterFlags, CounterRowCount));
    }
    // The Memory cell serves twice: compared with "не" it sets the Memory flag above, and here its
    // text is the title of the layout column.
    active_.KeyPositions =
        ModelKeyPositions(active_.KeysMax, database_.KeysScheme, cell(ModelColumn::Memory));
    // Emitted last, so that directly connected slots see the complete new settings and not a
    // mixture of two models.
    emit activeSettingsChanged();
}

} // namespace zrt::settings
