#include "service/GridView.h"

#include "service/GridTableModel.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace zrt::service {

// The model must not be null and stays the property of its owner, as a view does not take over its
// model. The width list is copied into the reset handler, so the caller's list may be temporary.
QTableView* MakeGridView(QWidget* parent, const char* name, GridTableModel* model,
                         const QList<int>& widths, QAbstractItemView::SelectionBehavior selection,
                         int rowHeight) {
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setSelectionBehavior(selection);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    QHeaderView* rows = view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The default of 0 leaves the style's own row height. The minimum is set as well, so that it
    // cannot be larger than the wanted height.
    if (rowHeight > 0) {
        rows->setMinimumSectionSize(rowHeight);
        rows->setDefaultSectionSize(rowHeight);
    }
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setHighlightSections(false);
    SetColumnWidths(view, widths);
    // A reset (the grid changed) gives new columns their widths again.
    QObject::connect(model, &QAbstractItemModel::modelReset, view,
                     [view, widths] { SetColumnWidths(view, widths); });
    return view;
}

// The first width goes to the row header, so column c takes entry c + 1. An empty list changes
// nothing.
void SetColumnWidths(QTableView* view, const QList<int>& widths) {
    if (widths.isEmpty())
        return;
    view->verticalHeader()->setFixedWidth(widths.first());
    const int columns = view->model() ? view->model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column) {
        // Columns beyond the list (the function tables' later pairs) repeat the last pair.
        qsizetype at = column + 1;
        // With {25, 35, 355}, columns 0 and 1 take entries 1 and 2. Column 2 starts at 3, which
        // steps back to 1 and gives 35; column 3 steps from 4 to 2 and gives 355. Stopping below 3
        // keeps the label width at entry 0 out of the cells.
        while (at >= widths.size() && at >= 3)
            at -= 2;
        // A list of one or two widths can leave the index past its end; the last width is used
        // then.
        view->setColumnWidth(column, widths.value(at, widths.last()));
    }
}

int CursorRow(const QTableView* view) {
    const QModelIndex current = view->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int CursorColumn(const QTableView* view) {
    const QModelIndex current = view->currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

// A row outside the model is ignored and the cursor stays where it is, so row 0 from CursorRow can
// be passed on unchecked.
void MoveCursorToRow(QTableView* view, int row) {
    const QAbstractItemModel* model = view->model();
    if (row < 1 || row > model->rowCount() || model->columnCount() == 0)
        return;
    // After a reset the current column is -1, and the first column is used instead.
    const int column = std::max(view->currentIndex().column(), 0);
    view->setCurrentIndex(model->index(row - 1, column));
    // Marks the whole row even in a view whose selection goes by cells or columns.
    view->selectRow(row - 1);
    view->scrollTo(model->index(row - 1, column));
}

// The counterpart for columns: the row is kept, or becomes the first one when there is no current
// cell.
void MoveCursorToColumn(QTableView* view, int column) {
    const QAbstractItemModel* model = view->model();
    if (column < 1 || column > model->columnCount() || model->rowCount() == 0)
        return;
    const int row = std::max(view->currentIndex().row(), 0);
    view->setCurrentIndex(model->index(row, column - 1));
    view->selectColumn(column - 1);
}

} // namespace zrt::service
