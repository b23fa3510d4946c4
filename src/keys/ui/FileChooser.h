// The open and save dialogs of the users window behind one seam: the program asks the standard
// file dialogs, tests install a chooser that answers from a script, so that no test waits in a
// file dialog.
#pragma once

#include <QString>

class QWidget;

namespace zrt::keys {

struct FileRequest {
    bool save = false;
    QString suggestedPath;
    // Qt filter text: "Text Files (*.csv);;All (*)"; the first entry is chosen.
    QString filter;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, or empty when the user cancelled.
    virtual QString Choose(const FileRequest& request, QWidget* owner) = 0;
};

// The installed chooser: the standard dialogs unless a test installed another.
FileChooser& fileChooser();
// Installs a chooser (not owned); nullptr restores the standard dialogs.
void installFileChooser(FileChooser* chooser);

} // namespace zrt::keys
