// TOKBottomDlg: the one modal message dialog of the program, in its three kinds (question,
// notice, problem). Created once and reused for every message.
#pragma once

#include "dialogs/core/Dialogs.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace zrt::dialogs {

class MessageDialog final : public QDialog {
    Q_OBJECT
public:
    explicit MessageDialog(QWidget* parent = nullptr);

    // Sets the dialog up for the request, places it over the owner (or the screen), shows it
    // modally and returns ResultYes for the affirmative button, ResultNo for anything else.
    int Execute(const MessageRequest& request, QWidget* owner);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // `grown`: how much wider and taller than designed the dialog is for its text.
    void setUpKind(MessageKind kind, QSize grown);
    // Sizes the dialog for the label's text; returns how much it grew.
    QSize fitText();

    QFrame* panel_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QLabel* messageLabel_;
    QLabel* questionImage_;
    QLabel* noticeImage_;
    QLabel* problemImage_;
};

} // namespace zrt::dialogs
