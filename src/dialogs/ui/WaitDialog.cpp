/*
 * Shows a modal dialog without blocking the caller and runs two timers while it is up: a repeating
 * one for the bar and a one-shot for the time-out. The Cancel button, outside callers and the
 * time-out all close it through CloseWait, and the finished signal then stops both timers.
 */
#include "dialogs/ui/WaitDialog.h"

#include "dialogs/core/DialogPlacement.h"
#include "dialogs/core/Dialogs.h"
#include "dialogs/ui/DialogWidgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace zrt::dialogs {

// CustomizeWindowHint drops the default title-bar buttons, leaving a title without a close button.
WaitDialog::WaitDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Form28"));
    setWindowTitle(QStringLiteral("-Чете на на контролера-"));
    setFixedSize(400, 96);
    // Needed because execute uses show(), which does not make a dialog modal by itself.
    setWindowModality(Qt::ApplicationModal);

    QLabel* label = MakeBoldLabel(
        this, QStringLiteral("Label1"),
        QStringLiteral("Моля изчакайте настройките да бъдат прочетени от контролера!"),
        {8, 4, 384, 36});
    label->setStyleSheet(QStringLiteral("color: navy;"));

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->setGeometry(8, 46, 300, 18);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BitBtn1"));
    cancel->setGeometry(316, 42, 75, 25);
    connect(cancel, &QPushButton::clicked, this, &WaitDialog::CloseWait);

    progressTimer_ = new QTimer(this);
    progressTimer_->setObjectName(QStringLiteral("Timer1"));
    progressTimer_->setInterval(10);
    connect(progressTimer_, &QTimer::timeout, this, &WaitDialog::advanceProgress);

    timeoutTimer_ = new QTimer(this);
    timeoutTimer_->setObjectName(QStringLiteral("Timer2"));
    timeoutTimer_->setInterval(10000);
    timeoutTimer_->setSingleShot(true);
    connect(timeoutTimer_, &QTimer::timeout, this, &WaitDialog::timeOut);

    // Tied to finished rather than to CloseWait, so that Escape stops the timers too.
    connect(this, &QDialog::finished, this, &WaitDialog::stopTimers);
}

void WaitDialog::execute(QWidget* owner) {
    if (owner)
        move(CenteredOn(owner->window()->frameGeometry(), frameGeometry().size()));
    progressBar_->setValue(0);
    // Starting a running timer restarts it, so a second execute while the dialog is up gets the
    // full 10 s again.
    progressTimer_->start();
    timeoutTimer_->start();
    setResult(0);
    show();
}

void WaitDialog::CloseWait() {
    // A hidden dialog is left alone, so finished is not emitted twice for one showing.
    if (isVisible())
        reject();
}

void WaitDialog::advanceProgress() {
    const int next = progressBar_->value() + 1;
    // The bar runs from 0 to 99: after 99 the next value would be 100 and becomes 0.
    progressBar_->setValue(next >= 100 ? 0 : next);
}

void WaitDialog::timeOut() {
    // Must come before the message, which can block until answered and would otherwise leave the
    // wait dialog up meanwhile.
    CloseWait();
    dialogs().Problem(QStringLiteral("Грешка При четенето!"), this);
}

void WaitDialog::stopTimers() {
    progressBar_->setValue(0);
    progressTimer_->stop();
    timeoutTimer_->stop();
}

} // namespace zrt::dialogs
