/*
 * Builds widgets with fixed settings and leaves their placing and signals to the caller. Each
 * widget belongs to the parent it is given; with a null parent the caller has to delete it.
 */
#include "EventWindowParts.h"

#include <QTableView>
#include <QToolButton>

namespace zrt::events {

QToolButton* TextButton(QWidget* parent, const char* objectName, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QTableView* ReadOnlyGrid(QWidget* parent, const QString& objectName, const QString& accessibleName,
                         QAbstractItemModel* model) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(objectName);
    grid->setAccessibleName(accessibleName);
    // The view does not take ownership of the model, which must be kept alive elsewhere.
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    return grid;
}

} // namespace zrt::events
