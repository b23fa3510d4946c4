// The dialogs facade of the command-line tool: nobody is there to answer, so the chains' problem
// messages and notices are kept for the command to report, a confirmation counts as given (the
// user asked for the operation on the command line) and the wait dialog is nothing.
#pragma once

#include "dialogs/core/Dialogs.h"

#include <QStringList>

namespace zrt::cli {

class HeadlessDialogs final : public dialogs::Dialogs {
public:
    int Execute(const dialogs::MessageRequest& request, QWidget* owner) override;
    void ShowMessage(const QString& text, QWidget* owner) override;
    void ShowWait(QWidget*) override {}
    void CloseWait() override {}
    bool IsWaitShown() const override { return false; }

    const QStringList& Problems() const { return problems_; }
    const QStringList& Notices() const { return notices_; }

private:
    QStringList problems_;
    QStringList notices_;
};

} // namespace zrt::cli
