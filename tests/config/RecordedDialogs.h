// A dialogs facade for the chains' tests that keeps the order of things: every message and every
// opening and closing of the wait dialog in turn, and the window each problem came over. Every
// question is answered yes.
#pragma once

#include "dialogs/core/Dialogs.h"

#include <QList>
#include <QStringList>

namespace zrt::config::test {

class RecordedDialogs : public dialogs::Dialogs {
public:
    int Execute(const dialogs::MessageRequest& request, QWidget* owner) override {
        events << request.text;
        if (request.kind == dialogs::MessageKind::Problem) {
            problems << request.text;
            problemOwners << owner;
        }
        return dialogs::ResultYes;
    }
    void ShowMessage(const QString& text, QWidget*) override { events << text; }
    void ShowWait(QWidget*) override {
        waitShown_ = true;
        events << QStringLiteral("wait");
    }
    void CloseWait() override {
        ++closeRequests;
        if (waitShown_)
            events << QStringLiteral("wait closed");
        waitShown_ = false;
    }
    bool IsWaitShown() const override { return waitShown_; }

    QStringList events;
    QStringList problems;
    QList<QWidget*> problemOwners;
    int closeRequests = 0;

private:
    bool waitShown_ = false;
};

} // namespace zrt::config::test
