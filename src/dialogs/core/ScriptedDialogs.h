// A Dialogs facade for tests: records every request and answers from a script instead of
// showing a window, so that no test waits for a user.
#pragma once

#include "dialogs/core/Dialogs.h"

#include <QList>
#include <QStringList>

namespace zrt::dialogs {

class ScriptedDialogs final : public Dialogs {
public:
    // Answers given to Execute in order; once they run out every answer is `fallbackAnswer`.
    QList<int> answers;
    int fallbackAnswer = ResultNo;

    // What was asked, in order.
    QList<MessageRequest> requests;
    QStringList plainMessages;
    int waitShownCount = 0;
    int waitClosedCount = 0;

    int Execute(const MessageRequest& request, QWidget* owner) override;
    void ShowMessage(const QString& text, QWidget* owner) override;
    void ShowWait(QWidget* owner) override;
    void CloseWait() override;
    bool IsWaitShown() const override { return waitShown_; }

    // The texts of all Execute requests, in order (the usual thing a test checks).
    QStringList texts() const;
    void clear();

private:
    bool waitShown_ = false;
};

} // namespace zrt::dialogs
