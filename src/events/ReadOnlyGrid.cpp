/*
 * Builds a table view over a given model, set up for browsing rows only.
 */
#include "ReadOnlyGrid.h"

#include <QTableView>

namespace zrt::events {

QTableView* ReadOnlyGrid(QWidget* parent, const QString& objectName, const QString& accessibleName,
                         QAbstractItemModel* model) {
    // The parent deletes the grid. The model stays with its owner, because setModel takes no
    // ownership.
    auto* grid = new QTableView(parent);
    grid->setObjectName(objectName);
    grid->setAccessibleName(accessibleName);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    return grid;
}

} // namespace zrt::events
