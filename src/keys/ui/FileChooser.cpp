/*
 * Answers a request for a file path through the installed chooser, or through a modal Qt dialog
 * when none is installed. An installed chooser must outlive its use here.
 */
#include "keys/ui/FileChooser.h"

#include <QFileDialog>

namespace zrt::keys {

namespace {

class StandardFileDialogs final : public FileChooser {
public:
    QString Choose(const FileRequest& request, QWidget* owner) override {
        QFileDialog dialog(owner, QString(), request.suggestedPath, request.filter);
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.selectFile(request.suggestedPath);
        // value(0) yields an empty string for an empty selection, so that case reads like a
        // cancelled dialog.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
};

StandardFileDialogs standardDialogs;
FileChooser* installed = nullptr;

} // namespace

FileChooser& fileChooser() {
    return installed != nullptr ? *installed : standardDialogs;
}

void installFileChooser(FileChooser* chooser) {
    installed = chooser;
}

} // namespace zrt::keys
