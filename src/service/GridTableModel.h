// A table of the models database as a Qt table model: row 0 of the grid gives the column
// headers and column 0 the row headers, so both stay fixed while the cells scroll; view cell
// (r, c) is grid cell (r + 1, c + 1). Read-only: the windows change the grids through their
// buttons and then call Reload.
#pragma once

#include "settings/Grid.h"

#include <QAbstractTableModel>

namespace zrt::service {

class GridTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridTableModel(const settings::Grid* grid, QObject* parent = nullptr);

    // Shows another grid (not owned), or none.
    void SetGrid(const settings::Grid* grid);
    // The grid changed: everything is read again.
    void Reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const settings::Grid* grid_;
};

} // namespace zrt::service
