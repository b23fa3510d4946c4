#include "dialogs/ui/WidgetDialogs.h"

#include "dialogs/ui/MessageDialog.h"
#include "dialogs/ui/WaitDialog.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

namespace zrt::dialogs {

WidgetDialogs::WidgetDialogs(QObject* parent)
    : QObject(parent), messageDialog_(new MessageDialog), waitDialog_(new WaitDialog) {}

WidgetDialogs::~WidgetDialogs() {
    delete waitDialog_;
    delete messageDialog_;
}

int WidgetDialogs::Execute(const MessageRequest& request, QWidget* owner) {
    // A message can arrive while another is up (the wait dialog's time-out, a timer's notice);
    // it gets a dialog of its own instead of being lost.
    if (messageDialog_->isVisible()) {
        MessageDialog second;
        return second.Execute(request, owner);
    }
    return messageDialog_->Execute(request, owner);
}

void WidgetDialogs::ShowMessage(const QString& text, QWidget* owner) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                    owner);
    box.exec();
}

void WidgetDialogs::ShowWait(QWidget* owner) {
    waitDialog_->execute(owner);
}

void WidgetDialogs::CloseWait() {
    if (QThread::currentThread() == waitDialog_->thread())
        waitDialog_->CloseWait();
    else
        QMetaObject::invokeMethod(waitDialog_, &WaitDialog::CloseWait, Qt::QueuedConnection);
}

bool WidgetDialogs::IsWaitShown() const {
    return waitDialog_->isVisible();
}

} // namespace zrt::dialogs
