/*
 * Queues messages until Release and passes them straight on afterwards; questions and the wait
 * dialog skip the queue at all times.
 */
#include "app/StartMessages.h"

namespace zrt::app {

StartMessages::StartMessages(dialogs::Dialogs& shown) : shown_(shown) {}

int StartMessages::Execute(const dialogs::MessageRequest& request, QWidget* owner) {
    if (released_ || request.kind == dialogs::MessageKind::Question)
        return shown_.Execute(request, owner);
    // The caller has its answer before the user sees the message, and `owner` is dropped because
    // Release brings its own.
    held_.append({false, request});
    // The answer of a message with one button.
    return dialogs::ResultNo;
}

void StartMessages::ShowMessage(const QString& text, QWidget* owner) {
    if (released_) {
        shown_.ShowMessage(text, owner);
        return;
    }
    dialogs::MessageRequest request;
    request.text = text;
    held_.append({true, request});
}

void StartMessages::ShowWait(QWidget* owner) {
    shown_.ShowWait(owner);
}

void StartMessages::CloseWait() {
    shown_.CloseWait();
}

bool StartMessages::IsWaitShown() const {
    return shown_.IsWaitShown();
}

void StartMessages::Release(QWidget* owner) {
    if (released_)
        return;
    // Set before the loop, so a message raised while a held one is on the screen is shown at once
    // instead of joining a list already taken.
    released_ = true;
    dialogs::Dialogs& target = &dialogs::dialogs() == this ? shown_ : dialogs::dialogs();
    const QList<Held> held = std::exchange(held_, {});
    for (const Held& message : held) {
        if (message.plain)
            target.ShowMessage(message.request.text, owner);
        else
            target.Execute(message.request, owner);
    }
}

} // namespace zrt::app
