#include "keycopy/KeyCopyMessages.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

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

    bool Confirm(QWidget* parent, const QString& text) override {
        return QMessageBox::question(parent, BoxTitle, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }

    QString AskSaveFileName(QWidget* parent, const QString& folder) override {
        QFileDialog dialog(parent, QString(), folder, KeyFileFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(KeyFileSuffix);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    QString AskOpenFileName(QWidget* parent, const QString& folder) override {
        QFileDialog dialog(parent, QString(), folder, KeyFileFilter);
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
bool Confirm(QWidget* parent, const QString& text) {
    return Current().Confirm(parent, text);
}
QString AskSaveFileName(QWidget* parent, const QString& folder) {
    return Current().AskSaveFileName(parent, folder);
}
QString AskOpenFileName(QWidget* parent, const QString& folder) {
    return Current().AskOpenFileName(parent, folder);
}
QString DataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Vorn/ZRT");
    // A dialog given a folder that does not exist would open in the current one.
    QDir().mkpath(folder);
    return folder;
}
void SetResponder(MessageResponder* responder) {
    installed = responder;
}

} // namespace messages

} // namespace zrt::keycopy
