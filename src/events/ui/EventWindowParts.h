// What the event memory window and the archive window build alike: their text buttons, and their
// grids of event rows, where whole rows are selected one at a time, nothing is edited in place,
// and no cell wraps, so every row keeps one fixed height; and the fixed widths of their columns.
#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QTableView;
class QToolButton;
class QWidget;

namespace zrt::events {

QToolButton* TextButton(QWidget* parent, const char* objectName, const QString& caption);

QTableView* ReadOnlyGrid(QWidget* parent, const QString& objectName, const QString& accessibleName,
                         QAbstractItemModel* model);

// A column as wide as the widest of `texts` in the grid's font, with the cell's margins: set
// once when the window is built, so nothing measures the rows as they come.
int FittingWidth(const QTableView* grid, const QStringList& texts);

// What the "Време", "Събитие група" and "Събитие" columns can show, each with its caption; the
// event texts with or without the long one of a code that is not in the table.
QStringList TimeColumnTexts();
QStringList GroupColumnTexts();
enum class UndecodedText { Included, Left };
QStringList EventColumnTexts(UndecodedText undecoded);

} // namespace zrt::events
