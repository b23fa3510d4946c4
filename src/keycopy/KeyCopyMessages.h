// The boxes and file dialogs through which keycopy speaks to the user: a plain error box, an
// information box with an OK button, a yes/no question, and the open and save dialogs of the key
// file. Tests install a responder that records what was asked, so nothing blocks in a modal
// loop.
#pragma once

#include <QString>

class QWidget;

namespace zrt::keycopy {

class MessageResponder {
public:
    virtual ~MessageResponder() = default;
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    virtual void ShowInformation(QWidget* parent, const QString& text) = 0;
    // True only when the user answered yes.
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    // The dialogs open in `folder`. An empty name means the user cancelled.
    virtual QString AskSaveFileName(QWidget* parent, const QString& folder) = 0;
    virtual QString AskOpenFileName(QWidget* parent, const QString& folder) = 0;
};

namespace messages {

void ShowError(QWidget* parent, const QString& text);
void ShowInformation(QWidget* parent, const QString& text);
bool Confirm(QWidget* parent, const QString& text);
QString AskSaveFileName(QWidget* parent, const QString& folder);
QString AskOpenFileName(QWidget* parent, const QString& folder);

// Where the key file dialogs first open: the user's data folder of the ZRT programs
// (~/.local/share/Vorn/ZRT), created when it is missing.
QString DataFolder();

// Replaces the real boxes until it is removed again with nullptr; the caller keeps ownership.
void SetResponder(MessageResponder* responder);

} // namespace messages

} // namespace zrt::keycopy
