// TForm28: the modal wait dialog shown while a window reads settings from the controller. Its
// progress bar sweeps once a second; if nobody closes it within 10 s it closes itself and
// reports "Грешка При четенето!", the program's only guard against a reply that never comes.
#pragma once

#include <QDialog>

class QProgressBar;
class QTimer;

namespace zrt::dialogs {

class WaitDialog final : public QDialog {
    Q_OBJECT
public:
    explicit WaitDialog(QWidget* parent = nullptr);

    // Centres the dialog on the owner, restarts the sweep and the time-out and shows it
    // application-modal. Returns at once; the dialog stays up until closed.
    void execute(QWidget* owner);

public slots:
    // Closes the dialog if it is shown; no message follows.
    void CloseWait();

private:
    void advanceProgress();
    void timeOut();
    void stopTimers();

    QProgressBar* progressBar_;
    QTimer* progressTimer_;
    QTimer* timeoutTimer_;
};

} // namespace zrt::dialogs
