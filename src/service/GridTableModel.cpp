#include "service/GridTableModel.h"

namespace zrt::service {

// The grid is not owned and must outlive its use here; null shows an empty table.
GridTableModel::GridTableModel(const settings::Grid* grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

void GridTableModel::SetGrid(const settings::Grid* grid) {
    beginResetModel();
    grid_ = grid;
    endResetModel();
}

// The grid has already changed by now, so nothing stands between the two calls. Views drop their
// current cell and selection on a reset.
void GridTableModel::Reload() {
    beginResetModel();
    endResetModel();
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a child of a cell, and a flat table has none. A grid of 25 rows shows
    // 24.
    return parent.isValid() || !grid_ ? 0 : grid_->rowCount() - 1;
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !grid_ ? 0 : grid_->columnCount() - 1;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    // The tooltip gives the same text as the cell, which helps where a narrow column cuts it off.
    if (!grid_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return grid_->at(index.row() + 1, index.column() + 1);
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!grid_ || role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? grid_->at(0, section + 1) : grid_->at(section + 1, 0);
}

} // namespace zrt::service
