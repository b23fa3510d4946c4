// The program's Dialogs facade: the real message dialog, the wait dialog and a plain message
// box. The main window creates one at start and installs it with installDialogs.
#pragma once

#include "dialogs/core/Dialogs.h"

#include <QObject>

namespace zrt::dialogs {

class MessageDialog;
class WaitDialog;

class WidgetDialogs final : public QObject, public Dialogs {
    Q_OBJECT
public:
    explicit WidgetDialogs(QObject* parent = nullptr);
    ~WidgetDialogs() override;

    int Execute(const MessageRequest& request, QWidget* owner) override;
    void ShowMessage(const QString& text, QWidget* owner) override;
    void ShowWait(QWidget* owner) override;
    void CloseWait() override;
    bool IsWaitShown() const override;

    MessageDialog& messageDialog() { return *messageDialog_; }
    WaitDialog& waitDialog() { return *waitDialog_; }

private:
    MessageDialog* messageDialog_;
    WaitDialog* waitDialog_;
};

} // namespace zrt::dialogs
