// Holds the messages of the program's start (a data folder that cannot be made, no serial port,
// no users file, no stored profiles) until the main window is on the screen, then shows them in
// their order over it: a screen reader has the program in its list before the first message
// speaks, and each message stands over the window it is about. A question cannot wait for an
// answer later, so it goes through at once.
#pragma once

#include "dialogs/core/Dialogs.h"

#include <QList>
#include <QPointer>

namespace zrt::app {

class StartMessages final : public dialogs::Dialogs {
public:
    // `shown` puts the messages on the screen once they are released.
    explicit StartMessages(dialogs::Dialogs& shown);

    int Execute(const dialogs::MessageRequest& request, QWidget* owner) override;
    void ShowMessage(const QString& text, QWidget* owner) override;
    void ShowWait(QWidget* owner) override;
    void CloseWait() override;
    bool IsWaitShown() const override;

    // Shows the held messages over `owner`, in order, through the facade installed at that
    // moment (the one given at construction while this one is still installed); from then on
    // every call goes straight through.
    void Release(QWidget* owner);
    int HeldCount() const { return static_cast<int>(held_.size()); }

private:
    struct Held {
        bool plain = false; // a plain message box rather than the message dialog
        dialogs::MessageRequest request;
    };

    dialogs::Dialogs& shown_;
    QList<Held> held_;
    bool released_ = false;
};

} // namespace zrt::app
