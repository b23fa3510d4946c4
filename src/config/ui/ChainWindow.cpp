/*
 * Ties the chain's attachment to the dialog's visibility: showing attaches it before Opened runs,
 * and hiding detaches it.
 */
#include "config/ui/ChainWindow.h"

#include <QHideEvent>
#include <QShowEvent>

namespace zrt::config {

ChainWindow::ChainWindow(QWidget* parent) : QDialog(parent) {
    setModal(true);
}

void ChainWindow::ShowUnder(QWidget* button) {
    if (button != nullptr)
        move(button->mapToGlobal(QPoint(0, button->height())));
    show();
    raise();
    activateWindow();
}

void ChainWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window, and
    // must not run Opened again.
    if (event->spontaneous() || chain_ == nullptr)
        return;
    chain_->Attach(this);
    Opened();
}

void ChainWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous() && chain_ != nullptr)
        chain_->Detach();
}

} // namespace zrt::config
