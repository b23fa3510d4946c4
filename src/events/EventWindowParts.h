// What the event memory window and the archive window build alike: their text buttons, and their
// grids of event rows, where whole rows are selected one at a time, nothing is edited in place,
// and no cell wraps, so every row keeps one fixed height.
#pragma once

#include <QString>

class QAbstractItemModel;
class QTableView;
class QToolButton;
class QWidget;

namespace zrt::events {

QToolButton* TextButton(QWidget* parent, const char* objectName, const QString& caption);

QTableView* ReadOnlyGrid(QWidget* parent, const QString& objectName, const QString& accessibleName,
                         QAbstractItemModel* model);

} // namespace zrt::events
