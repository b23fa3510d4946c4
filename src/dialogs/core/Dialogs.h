// The one way every window, the settings and the link reach the user: problem messages, notices,
// confirmations, plain messages and the wait dialog. Windows hold no dialog of their own; they ask
// the installed Dialogs object, which is the widget implementation in the program and a scripted
// responder in tests. This header pulls in no widget header so that the link layer can use it.
#pragma once

#include <QString>

class QWidget;

namespace zrt::dialogs {

// The kinds of TOKBottomDlg; the numbers are the dialog's own.
enum class MessageKind { Question = 0, Notice = 1, Problem = 2 };

// Results of TOKBottomDlg::Execute: 1 for the affirmative button, 2 for everything else.
inline constexpr int ResultYes = 1;
inline constexpr int ResultNo = 2;

// One call of TOKBottomDlg::Execute. Empty captions and title take the dialog's defaults.
struct MessageRequest {
    MessageKind kind = MessageKind::Problem;
    QString affirmativeCaption;
    QString negativeCaption;
    QString title;
    QString text;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // TOKBottomDlg::Execute: shows the message dialog modally and returns ResultYes or ResultNo.
    virtual int Execute(const MessageRequest& request, QWidget* owner) = 0;
    // A plain message box with one OK button (the program's few untitled messages).
    virtual void ShowMessage(const QString& text, QWidget* owner) = 0;

    // The wait dialog (TForm28). ShowWait puts it up modally over the owner and returns at once;
    // the chain that opened it closes it with CloseWait after its last reply, the link's error
    // step closes it after a failed exchange, and it closes itself after its time-out with the
    // problem message "Грешка При четенето!". CloseWait on a closed dialog does nothing.
    // CloseWait may be called from any thread; the others belong to the main thread.
    virtual void ShowWait(QWidget* owner) = 0;
    virtual void CloseWait() = 0;
    virtual bool IsWaitShown() const = 0;

    // The program's three ways of calling Execute.
    void Problem(const QString& text, QWidget* owner = nullptr);
    void Notice(const QString& text, QWidget* owner = nullptr);
    bool Confirm(const QString& text, QWidget* owner = nullptr);
};

// The installed facade. Before anything is installed it is a silent one that answers "no"
// and writes every message to the Qt log, so that nothing blocks.
Dialogs& dialogs();
// Installs the facade used from now on (not owned); nullptr restores the silent one.
void installDialogs(Dialogs* facade);

// Installs a facade for the lifetime of a scope and restores the previous one afterwards.
class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs& facade);
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

private:
    Dialogs* previous_;
};

} // namespace zrt::dialogs
