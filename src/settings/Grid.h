// One table of the models database as the program holds it for the whole run: rows of text
// cells with a column count fixed by the program. Row 0 holds the column titles and column 0 the
// row labels.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zrt::settings {

class Grid {
public:
    explicit Grid(int columnCount) : columnCount_(columnCount) { resize(1); }

    int columnCount() const { return columnCount_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // Rows added by a resize are empty; a grid always keeps at least its title row.
    void resize(int rowCount);
    // Columns added are empty; a grid always keeps at least its label column.
    void setColumnCount(int columnCount);
    // The rows below move up one; the title row stays.
    void removeRow(int row);

    // Cells outside the grid read as empty; writes outside it are dropped.
    QString at(int row, int column) const;
    void set(int row, int column, const QString& text);
    const QStringList& row(int row) const { return rows_.at(row); }

    // The first column whose title (row 0) is `title`, or -1.
    int columnTitled(const QString& title) const;

    bool operator==(const Grid&) const = default;

private:
    int columnCount_;
    QList<QStringList> rows_;
};

} // namespace zrt::settings
