#include "service/ModelEditRules.h"

#include "dialogs/core/Dialogs.h"
#include "settings/ModelsDatabase.h"

#include <QRegularExpression>

namespace zrt::service {

namespace {

using settings::Grid;
namespace Column = settings::ModelColumn;

// The given columns of `source`, side by side, every row of it.
Grid Columns(const Grid& source, const QList<int>& columns) {
    // An index of -1 stands for a column that was not found; the previews rely on Grid::at giving
    // empty text for it. Row 0 is copied as well, so the preview keeps its titles.
    Grid preview(static_cast<int>(columns.size()));
    preview.resize(source.rowCount());
    for (int row = 0; row < source.rowCount(); ++row)
        for (int i = 0; i < columns.size(); ++i)
            preview.set(row, i, source.at(row, columns.at(i)));
    return preview;
}

// Column 0 and the column titled `title`, or column 0 beside an empty column.
Grid TitledColumnPreview(const Grid& source, const QString& title) {
    // An empty title is not searched for, as it could match a column that has no title.
    const int column = title.isEmpty() ? -1 : source.columnTitled(title);
    return Columns(source, {0, column});
}

QStringList TitlesFrom(const Grid& grid, int firstColumn) {
    QStringList titles;
    for (int column = firstColumn; column < grid.columnCount(); ++column)
        if (!grid.at(0, column).isEmpty())
            titles.append(grid.at(0, column));
    return titles;
}

// Names the fields in error messages. The order must follow ModelFields and there must be a label
// for each index, since ModelFieldsRefusal looks them up by field number.
const QStringList& FieldLabels() {
    static const QStringList labels{QStringLiteral("Модел:"),
                                    QStringLiteral("Версия"),
                                    QStringLiteral("Макс. брой ключове"),
                                    QStringLiteral("Избор на ключове"),
                                    QStringLiteral("Размер на ключа"),
                                    QStringLiteral("Памет"),
                                    QStringLiteral("Часовник"),
                                    QStringLiteral("Табл. Прог. Функции"),
                                    QStringLiteral("Профилактика"),
                                    QStringLiteral("Параметри"),
                                    QStringLiteral("Пробл. и напомняния"),
                                    QStringLiteral("Синхронизация")};
    return labels;
}

// Cyrillic capitals that look like a Latin hexadecimal digit: typed with the Bulgarian keyboard
// layout they make a code that no controller reports.
QChar LatinLookAlike(QChar cyrillic) {
    static const QString cyrillicLetters = QStringLiteral("АВСЕ");
    static const QString latinLetters = QStringLiteral("ABCE");
    const qsizetype at = cyrillicLetters.indexOf(cyrillic.toUpper());
    return at < 0 ? QChar() : latinLetters.at(at);
}

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

// A controller reports its model and its version as four hexadecimal digits each (upper case):
// any other character makes a code that never matches a controller, and is named.
QString CodeProblem(const QString& model, const QString& version) {
    static const QRegularExpression part(QStringLiteral("^[0-9A-F]{4}$"));
    if (part.match(model).hasMatch() && part.match(version).hasMatch())
        return {};
    const QString code = model + QLatin1Char('-') + version;
    for (const QString& side : {model, version}) {
        for (const QChar c : side) {
            if (IsHexDigit(c))
                continue;
            const QChar latin = LatinLookAlike(c);
            if (c.script() == QChar::Script_Cyrillic && !latin.isNull())
                return QStringLiteral("Кодът на модела %1 съдържа кирилската буква „%2“, която "
                                      "само прилича на латинската „%3“: контролер не съобщава "
                                      "такъв код! Въведете „%3“ на латиница. Моделът не е "
                                      "записан.")
                    .arg(code, QString(c), QString(latin));
            if (c.script() == QChar::Script_Cyrillic)
                return QStringLiteral("Кодът на модела %1 съдържа кирилската буква „%2“, а "
                                      "контролерът съобщава кода си с шестнадесетични цифри: 0–9 "
                                      "и латинските A–F! Моделът не е записан.")
                    .arg(code, QString(c));
            if (c.isLetter() || c.isDigit())
                return QStringLiteral("Кодът на модела %1 съдържа „%2“, а контролерът съобщава "
                                      "модела и версията си с шестнадесетични цифри: 0–9 и "
                                      "главните латински A–F! Моделът не е записан.")
                    .arg(code, QString(c));
        }
    }
    return QStringLiteral("Кодът на модела %1 не е във вида четири шестнадесетични цифри (0–9, "
                          "A–F), тире и още четири (например A100-0100 или 1234-5678)! Моделът "
                          "не е записан.")
        .arg(code);
}

bool RowHasCode(const Grid& models, int row, const ModelFields& fields) {
    return models.at(row, Column::Model) == fields[0] &&
           models.at(row, Column::Version) == fields[1];
}

} // namespace

// Offers the titles found in the database's own grids, so a table added there becomes a choice
// here. Column 0 holds row labels and is left out.
ModelChoices ChoicesFrom(const settings::ModelsDatabase& database) {
    ModelChoices choices;
    choices.memoryLayouts = TitlesFrom(database.KeysScheme, 1);
    // The scan may start at column 0 because the digit test sorts the titles: "T2" names a table
    // and stays, "T2T" and "NF" end in a letter and drop out. back() needs a text that is not
    // empty, which TitlesFrom ensures.
    for (const QString& title : TitlesFrom(database.ProgramFunctions, 0))
        if (title.back().isDigit())
            choices.functionTables.append(title);
    // The first character is cut off, so "T5" is offered as "5"; ProphylaxisPreview puts the "T"
    // back to find the column.
    for (const QString& title : TitlesFrom(database.Prophylaxis, 1))
        choices.prophylaxisTypes.append(title.mid(1));
    // Each list must let the user choose "не" (no), but a grid that already has such a title
    // should not show it twice.
    const QString none = QStringLiteral("не");
    for (QStringList* items :
         {&choices.memoryLayouts, &choices.functionTables, &choices.prophylaxisTypes})
        if (!items->contains(none))
            items->append(none);
    return choices;
}

// Relies on the fields lying side by side in the grid, starting at the model column.
ModelFields FieldsFromRow(const Grid& models, int row) {
    ModelFields fields;
    for (int i = 0; i < ModelFieldCount; ++i)
        fields[i] = models.at(row, Column::Model + i);
    return fields;
}

// The type column stands just left of the name column: "T2" in column 4 shows columns 0, 3 and 4.
// A table that is not found gives the labels beside two empty columns.
Grid FunctionTablePreview(const Grid& functions, const QString& table) {
    const int nameColumn = table.isEmpty() ? -1 : functions.columnTitled(table);
    const int typeColumn = nameColumn > 0 ? nameColumn - 1 : -1;
    return Columns(functions, {0, typeColumn, nameColumn});
}

Grid ProphylaxisPreview(const Grid& prophylaxis, const QString& type) {
    return TitledColumnPreview(prophylaxis,
                               type.isEmpty() ? QString() : QStringLiteral("T") + type);
}

Grid KeysSchemePreview(const Grid& keysScheme, const QString& layout) {
    return TitledColumnPreview(keysScheme, layout);
}

// Returns the first problem found, or an empty text when the fields may be stored.
QString ModelFieldsRefusal(const ModelFields& fields, const QString& unchangedCode) {
    // A code the user has not touched is not tested for its form, so a model stored under an
    // unusual code can still have its other fields edited. The storage test below covers the code
    // fields in either case.
    if (fields[0] + QLatin1Char('-') + fields[1] != unchangedCode) {
        const QString problem = CodeProblem(fields[0], fields[1]);
        if (!problem.isEmpty())
            return problem;
    }
    for (int i = 0; i < ModelFieldCount; ++i) {
        const QString problem = settings::StoredCellProblem(fields[i]);
        if (!problem.isEmpty())
            return QStringLiteral("Полето „%1“ съдържа %2 и не може да бъде записано в базата с "
                                  "модели! Моделът не е записан.")
                .arg(FieldLabels().at(i), problem);
    }
    return {};
}

// Returns the grid row written, or -1 when nothing was changed. The texts are not checked here;
// that is the part of ModelFieldsRefusal, which has to come first.
int CommitModelEdit(ModelEditMode mode, Grid& models, int cursorRow, const ModelFields& fields) {
    const QString code = fields[0] + QLatin1Char('-') + fields[1];
    dialogs::Dialogs& ask = dialogs::dialogs();
    if (mode == ModelEditMode::Change) {
        // The range is tested before the question, so no question appears when there is no row to
        // change. Row 0 holds the titles and is refused.
        if (cursorRow < 1 || cursorRow >= models.rowCount() ||
            !ask.Confirm(QStringLiteral("Желаете ли промяна настройките на модел ") + code +
                         QStringLiteral("?")))
            return -1;
        for (int i = 0; i < ModelFieldCount; ++i)
            models.set(cursorRow, Column::Model + i, fields[i]);
        return cursorRow;
    }
    if (!ask.Confirm(QStringLiteral("Желаете създаване на нов модел ") + code +
                     QStringLiteral("?")))
        return -1;
    // Looked up after the question and before the grid grows, so a code that is already there
    // leaves no half-made row behind.
    for (int row = 0; row < models.rowCount(); ++row) {
        if (RowHasCode(models, row, fields)) {
            ask.Notice(QStringLiteral("Профил ") + code + QStringLiteral(" вече съществува!"));
            return -1;
        }
    }
    // The old row count is the index of the new row: with 8 rows the model goes into row 8.
    const int row = models.rowCount();
    models.resize(row + 1);
    // A copy also takes over the columns to the right of the edited fields, which do not pass
    // through ModelFields. They come from cursorRow, so in this mode it must be the row of the
    // model being copied.
    if (mode == ModelEditMode::Copy)
        for (int column = Column::Model + ModelFieldCount; column < models.columnCount(); ++column)
            models.set(row, column, models.at(cursorRow, column));
    for (int i = 0; i < ModelFieldCount; ++i)
        models.set(row, Column::Model + i, fields[i]);
    return row;
}

} // namespace zrt::service
