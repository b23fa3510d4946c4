// The string grids of the service windows: a table view over a grid, its widths in pixels with
// the first for the fixed label column, fixed-height rows, and the designed selection.
#pragma once

#include <QAbstractItemView>
#include <QList>

class QTableView;
class QWidget;

namespace zrt::service {

class GridTableModel;

QTableView* MakeGridView(QWidget* parent, const char* name, GridTableModel* model,
                         const QList<int>& widths, QAbstractItemView::SelectionBehavior selection,
                         int rowHeight = 0);
// Gives the view's columns the widths (the first is the label column's); columns beyond the
// list repeat its last pair.
void SetColumnWidths(QTableView* view, const QList<int>& widths);

// The grid row (from 1) and column (from 1) of the view's current cell; 0 when there is none.
int CursorRow(const QTableView* view);
int CursorColumn(const QTableView* view);
// Moves the current cell to grid row `row` (from 1), keeping the column, and selects it.
void MoveCursorToRow(QTableView* view, int row);
void MoveCursorToColumn(QTableView* view, int column);

} // namespace zrt::service
