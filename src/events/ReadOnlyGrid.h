// The grids of event rows (the event memory, the archive's results): whole rows are selected one
// at a time, nothing is edited in place, and no cell wraps, so every row keeps one fixed height.
#pragma once

#include <QString>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace zrt::events {

QTableView* ReadOnlyGrid(QWidget* parent, const QString& objectName, const QString& accessibleName,
                         QAbstractItemModel* model);

} // namespace zrt::events
