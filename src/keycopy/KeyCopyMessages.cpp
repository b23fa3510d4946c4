/*
 * Routes the boxes and file dialogs of the messages functions to one responder: the one given to
 * SetResponder(), or the built-in one that opens real Qt dialogs. The choice is made anew at each
 * call, so a change of responder takes effect with the next message. Only a plain pointer is kept,
 * so a responder must be removed before it is destroyed.
 */
#include "KeyCopyMessages.h"

#include <QFileDialog>
#include <QMessageBox>

namespace zrt::keycopy {

namespace {

const QString BoxTitle = QStringLiteral("Tessan Copy Key V1.3");
const QString KeyFileFilter = QStringLiteral("*.zrt");
const QString KeyFileSuffix = QStringLiteral("zrt");

class DialogResponder : public MessageResponder {
public:
    void ShowError(QWidget* parent, const QString& text) override {
        QMessageBox::critical(parent, BoxTitle, text, QMessageBox::Ok);
    }

    void ShowInformation(QWidget* parent, const QString& text) override {
        QMessageBox::information(parent, BoxTitle, text, QMessageBox::Ok);
    }

    QString AskSaveFileName(QWidget* parent) override {
        QFileDialog dialog(parent, QString(), QString(), KeyFileFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Added when the user types a name without an extension, so "keys" becomes "keys.zrt".
        dialog.setDefaultSuffix(KeyFileSuffix);
        // value(0) gives an empty name should the list be empty, the same answer as a cancelled
        // dialog.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    QString AskOpenFileName(QWidget* parent) override {
        QFileDialog dialog(parent, QString(), QString(), KeyFileFilter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(KeyFileSuffix);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
};

// Holds no widgets, since a global object may exist before QApplication does; each dialog is
// created within its call.
DialogResponder dialogResponder;
MessageResponder* installed = nullptr;

MessageResponder& Current() {
    return installed != nullptr ? *installed : dialogResponder;
}

} // namespace

namespace messages {

void ShowError(QWidget* parent, const QString& text) {
    Current().ShowError(parent, text);
}
void ShowInformation(QWidget* parent, const QString& text) {
    Current().ShowInformation(parent, text);
}
QString AskSaveFileName(QWidget* parent) {
    return Current().AskSaveFileName(parent);
}
QString AskOpenFileName(QWidget* parent) {
    return Current().AskOpenFileName(parent);
}
void SetResponder(MessageResponder* responder) {
    installed = responder;
}

} // namespace messages

} // namespace zrt::keycopy
