#include "settings/Grid.h"

#include <algorithm>

namespace zrt::settings {

void Grid::resize(int rowCount) {
    // The floor of one row keeps the title row that columnTitled takes with first(), which needs a
    // non-empty list.
    rows_.resize(std::max(rowCount, 1));
    for (QStringList& row : rows_)
        row.resize(columnCount_);
}

void Grid::setColumnCount(int columnCount) {
    columnCount_ = std::max(columnCount, 1);
    for (QStringList& row : rows_)
        row.resize(columnCount_);
}

void Grid::removeRow(int row) {
    if (row > 0 && row < rowCount())
        rows_.removeAt(row);
}

QString Grid::at(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount_)
        return {};
    return rows_.at(row).at(column);
}

void Grid::set(int row, int column, const QString& text) {
    if (row >= 0 && row < rowCount() && column >= 0 && column < columnCount_)
        rows_[row][column] = text;
}

// The comparison is exact, including letter case.
int Grid::columnTitled(const QString& title) const {
    const QStringList& titles = rows_.first();
    const auto found = std::find(titles.cbegin(), titles.cend(), title);
    return found == titles.cend() ? -1 : static_cast<int>(found - titles.cbegin());
}

} // namespace zrt::settings
