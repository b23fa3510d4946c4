#include "settings/Derivations.h"

namespace zrt::settings {

namespace {

QString DoubleSpaces(QString text) {
    return text.replace(QLatin1Char(' '), QStringLiteral("  "));
}

int NumberOrZero(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// The extra spaces pad one-digit numbers. For 12 the list runs from " 0.  Функция  0" to "11.
// Функция 11"; zero or a negative count gives an empty list.
QStringList ProfileFunctionNames(int programFunction) {
    QStringList names;
    for (int k = 0; k < programFunction; ++k) {
        const QString number = QString::number(k);
        names.append(k < 10 ? QStringLiteral(" ") + number + QStringLiteral(".  Функция  ") + number
                            : number + QStringLiteral(". Функция ") + number);
    }
    return names;
}

QStringList ModelFunctionNames(const Grid& functions, const QString& tableName) {
    QStringList names;
    // The mark "PF" stands in the column left of the names, so column 0 cannot be used either.
    const int column = functions.columnTitled(tableName);
    if (column < 1)
        return names;
    for (int row = 0; row < functions.rowCount(); ++row)
        if (functions.at(row, column - 1) == QStringLiteral("PF"))
            names.append(functions.at(row, column));
    return names;
}

// With k = 3 and the name "A B" the text " 3. A B" becomes "  3.  A  B".
QString ModelFunctionCaption(int k, const QString& name) {
    return DoubleSpaces(QString::asprintf("%2d. ", k) + name);
}

QStringList ModelFunctionCaptions(const QStringList& names) {
    QStringList captions;
    for (int k = 0; k < names.size(); ++k)
        captions.append(ModelFunctionCaption(k, names.at(k)));
    return captions;
}

QStringList ProphylaxisFlags(const Grid& prophylaxis, int column, const QString& kind) {
    QStringList flags;
    if (column < 0 || column >= prophylaxis.columnCount())
        return flags;
    // Row 0 is skipped; the kind is matched against the start of the first column.
    for (int row = 1; row < prophylaxis.rowCount(); ++row)
        if (prophylaxis.at(row, 0).startsWith(kind))
            flags.append(prophylaxis.at(row, column));
    return flags;
}

bool HasSingleKeyPosition(int keysMax) {
    return keysMax == 64 || keysMax == 110;
}

QStringList SingleKeyPosition(int keysMax) {
    return {QStringLiteral("Поз.1 -   ") + QString::number(keysMax) + QStringLiteral("  кл.")};
}

QStringList ProfileKeyPositions(int keysMax) {
    if (HasSingleKeyPosition(keysMax))
        return SingleKeyPosition(keysMax);
    QStringList positions;
    // 999 is raised to 1024 so that the doubling reaches its last step. The steps 16 to 512 give
    // positions 1 to 6, and 1024 gives position 7 with 999 keys and position 8 with 32. For 100
    // the list ends at 64, position 3. The 64-bit type keeps the doubling from overflowing near
    // the largest int.
    const qint64 capacity = keysMax == 999 ? 1024 : keysMax;
    int n = 1;
    for (qint64 keys = 16; keys <= capacity; keys *= 2) {
        if (keys <= 999) {
            positions.append(QStringLiteral("Поз.%1 -   %2  кл.").arg(n++).arg(keys));
        } else {
            positions.append(QStringLiteral("Поз.%1 -   999  кл.").arg(n++));
            positions.append(QStringLiteral("Поз.%1 -   32  кл.").arg(n++));
        }
    }
    return positions;
}

QStringList ModelKeyPositions(int keysMax, const Grid& keysScheme, const QString& layoutName) {
    if (HasSingleKeyPosition(keysMax))
        return SingleKeyPosition(keysMax);
    QStringList positions;
    const int column = keysScheme.columnTitled(layoutName);
    if (column < 0)
        return positions;
    for (int row = 1; row < keysScheme.rowCount(); ++row) {
        const QString cell = keysScheme.at(row, column);
        if (cell.isEmpty())
            continue;
        // A cell "64/128" gives 64 keys and 128 for memory; a part that is missing or not a number
        // gives 0. Empty cells take no number, since the position is the list's size so far.
        const int keys = NumberOrZero(cell.section(QLatin1Char('/'), 0, 0));
        const int memory = NumberOrZero(cell.section(QLatin1Char('/'), 1, 1));
        positions.append(DoubleSpaces(QString::asprintf(
            "Поз.%2d - %3d кл. (%4d памет)", static_cast<int>(positions.size()), keys, memory)));
    }
    return positions;
}

QList<bool> MaintenanceRowsShown(bool profilactic, const QStringList& flags, int rows) {
    return profilactic ? VisibleRows(flags, rows) : QList<bool>(rows, true);
}

// The result has exactly `rows` entries: rows without a flag are hidden and surplus flags are
// ignored.
QList<bool> VisibleRows(const QStringList& flags, int rows) {
    QList<bool> visible;
    for (int i = 0; i < rows; ++i)
        visible.append(i < flags.size() && flags.at(i) == QStringLiteral("да"));
    return visible;
}

} // namespace zrt::settings
