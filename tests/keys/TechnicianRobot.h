// Drives the whole program as a technician would, through its real windows and dialogs: a timer
// answers every message dialog as it comes up (yes to questions, "Да" to notices and problems,
// recording their texts), accepts file dialogs as suggested, and runs the steps of a scenario in
// turn. Steps never block: whatever opens a modal window is clicked from a timer of its own, so
// the robot keeps running inside that window's event loop.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace zrt::keys::test {

class TechnicianRobot {
public:
    struct Step {
        std::string what;
        // True once the step is done; called again on every tick until then.
        std::function<bool()> run;
    };

    TechnicianRobot() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }

    void Add(std::string what, std::function<bool()> run) {
        steps_.push_back({std::move(what), std::move(run)});
    }
    bool Done() const { return next_ >= steps_.size(); }
    // The step that did not finish in time; the robot then closed the windows and stopped.
    const std::string& Failed() const { return failed_; }
    const QStringList& Messages() const { return messages_; }

    // Presses a button from a timer of its own, so that a modal window it opens does not hold
    // the robot.
    static void Press(QAbstractButton* button) {
        QTimer::singleShot(0, button, [button] { button->click(); });
    }

private:
    void Tick() {
        if (!failed_.empty()) {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        if (AnswerDialogs() || Done())
            return;
        if (steps_[next_].run()) {
            ++next_;
            stepDeadline_ = QDeadlineTimer(StepTimeoutMs);
        } else if (stepDeadline_.hasExpired()) {
            failed_ = steps_[next_].what;
            next_ = steps_.size();
        }
    }

    bool AnswerDialogs() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return false;
        if (modal->objectName() == QLatin1String("OKBottomDlg")) {
            messages_.append(modal->findChild<QLabel*>(QStringLiteral("Label1"))->text());
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("OKBtn"));
            auto* only = modal->findChild<QPushButton*>(QStringLiteral("CancelBtn"));
            (ok->isVisible() ? ok : only)->click();
            return true;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages_.append(box->text());
            box->accept();
            return true;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            static_cast<QDialog*>(files)->accept();
            return true;
        }
        return false;
    }

    static constexpr int StepTimeoutMs = 30000;

    QTimer timer_;
    QDeadlineTimer stepDeadline_{StepTimeoutMs};
    std::string failed_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QStringList messages_;
};

} // namespace zrt::keys::test
