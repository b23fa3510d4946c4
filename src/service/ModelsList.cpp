#include "service/ModelsList.h"

#include "settings/ModelsDatabase.h"

namespace zrt::service {

namespace {

using settings::Grid;
using settings::ProfileForm;
namespace Column = settings::ModelColumn;

const QString Yes = QStringLiteral("да");
const QString No = QStringLiteral("не");

// The match is exact, including case. An unknown value becomes an empty string, which stands for
// no selection.
QString Item(const QStringList& items, const QString& value) {
    return items.contains(value) ? value : QString();
}

} // namespace

const QStringList& SyncItems() {
    static const QStringList items{QStringLiteral("Net"), QStringLiteral("IButton"),
                                   QStringLiteral("RFID"), QStringLiteral("Auto")};
    return items;
}

const QStringList& KeyLengthItems() {
    static const QStringList items{QStringLiteral("8 byte"), QStringLiteral("16 byte")};
    return items;
}

const QStringList& KeysMaxItems() {
    static const QStringList items{QStringLiteral("64"), QStringLiteral("110"),
                                   QStringLiteral("128"), QStringLiteral("999")};
    return items;
}

const QStringList& UsedKeysItems() {
    static const QStringList items{
        QStringLiteral("16"),  QStringLiteral("32"),  QStringLiteral("64"),  QStringLiteral("110"),
        QStringLiteral("128"), QStringLiteral("256"), QStringLiteral("512"), QStringLiteral("999")};
    return items;
}

const QStringList& ProgramFunctionItems() {
    static const QStringList items{QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("16"),
                                   QStringLiteral("24")};
    return items;
}

// The values are given by position in ProfileForm's member order: the first `true`, after the key
// length, is Timer, and the other four flags come last.
ProfileForm ClearedProfileForm() {
    return {QString(),
            QStringLiteral("Auto"),
            QStringLiteral("8 byte"),
            true,
            QStringLiteral("64"),
            QStringLiteral("16"),
            QStringLiteral("0"),
            true,
            true,
            true,
            true};
}

// Starts from a copy of `current`, so whatever is not assigned below keeps its value.
ProfileForm ProfileFormFromModel(const Grid& models, int row, const ProfileForm& current) {
    auto cell = [&](int column) { return models.at(row, column); };
    ProfileForm form = current;
    form.ProfileName = ModelCode(models, row);
    form.Synchronization = Item(SyncItems(), cell(Column::Synchronization));
    // The grid holds the bare number while the box shows a unit: "8" becomes "8 byte" and is then
    // looked up.
    form.KeyLength = Item(KeyLengthItems(), cell(Column::KeyLength) + QStringLiteral(" byte"));
    form.KeysMax = Item(KeysMaxItems(), cell(Column::KeysMax));
    // A model row gives only a maximum, so the used keys start equal to it. Each maximum in
    // KeysMaxItems is also in UsedKeysItems; an unknown one leaves both empty.
    form.UsedKeys = Item(UsedKeysItems(), form.KeysMax);
    const QString table = cell(Column::FunctionTable);
    if (table == QStringLiteral("T1"))
        form.ProgramFunction = QStringLiteral("24");
    else if (table == QStringLiteral("T2") || table == QStringLiteral("T3") ||
             table == QStringLiteral("T4"))
        form.ProgramFunction = QStringLiteral("16");
    form.Timer = cell(Column::Timer) == Yes;
    form.ProblemsAndReminders = cell(Column::ProblemsAndReminders) == Yes;
    form.Parameters = cell(Column::Parameters) == Yes;
    // These two cells name a table or type, so anything but "не" counts as present, even an empty
    // cell. The three flags above need an exact "да".
    form.Profilactic = cell(Column::Prophylaxis) != No;
    form.Memory = cell(Column::Memory) != No;
    return form;
}

QString ModelCode(const Grid& models, int row) {
    return models.at(row, Column::Model) + QLatin1Char('-') + models.at(row, Column::Version);
}

// The mask's hyphen is compared like any other character. Mask "A   -1   " shows "AB12-1000" but
// hides "AB12-2000", which differs at position 5. A character wanted beyond the end of the code
// hides the model too.
bool FilterShows(const QString& code, const QString& mask) {
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar wanted = mask.at(i);
        if (wanted != QLatin1Char(' ') && (i >= code.size() || code.at(i) != wanted))
            return false;
    }
    return true;
}

void ClearModels(Grid& models) {
    // The titles are copied out first, because the next line replaces the whole grid.
    const QStringList titles = models.row(0);
    models = Grid(models.columnCount());
    models.resize(2);
    for (int column = 0; column < titles.size(); ++column)
        models.set(0, column, titles.at(column));
    models.set(1, 0, QStringLiteral("1"));
}

void RemoveModelRow(Grid& models, int row) {
    if (row < 1 || row >= models.rowCount())
        return;
    models.removeRow(row);
    // After row 2 of four is removed, the former rows 3 and 4 stand at 2 and 3 and get those
    // numbers in column 0.
    for (int below = row; below < models.rowCount(); ++below)
        models.set(below, 0, QString::number(below));
}

} // namespace zrt::service
