/*
 * Drives a queue of polled steps from one timer. Then() fills the queue and Start() sets the step
 * clock and the timer going; from there a tick deals with boxes first, then polls the step at
 * next_ once and moves on when it returns true. AnswerBoxes() and the steps share two things:
 * shot_, which keeps a box from being pictured twice, and the quiet clock, which a box restarts
 * and Quiet() reads. RememberWindows() has to run before the press that opens a window, since
 * NewWindow() compares against that list.
 */
#include "Tour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <cstdio>

namespace zrt::screenshots {

namespace {

constexpr int TickMs = 50;

bool IsMessageBox(const QWidget* widget) {
    return widget->objectName() == QStringLiteral("OKBottomDlg");
}

bool IsWaitBox(const QWidget* widget) {
    return widget->objectName() == QStringLiteral("Form28");
}

bool IsAnyBox(const QWidget* widget) {
    return IsMessageBox(widget) || IsWaitBox(widget) || qobject_cast<const QMessageBox*>(widget);
}

// The file name of a message box by its title: one picture per kind.
QString MessageBoxName(const QWidget* box) {
    const QString title = box->windowTitle();
    if (title == QStringLiteral("-Проблем-"))
        return QStringLiteral("message-problem");
    if (title == QStringLiteral("-Уведомление-"))
        return QStringLiteral("message-notice");
    // Any other title lands here, so all remaining kinds share one picture.
    return QStringLiteral("message-confirmation");
}

} // namespace

Tour::Tour(const QString& outputFolder) : outputFolder_(outputFolder) {
    ticker_.setInterval(TickMs);
    connect(&ticker_, &QTimer::timeout, this, &Tour::Tick);
    // Started here so that Quiet() has a valid clock to read even if no box ever comes up.
    quietClock_.start();
}

void Tour::Then(const QString& what, Step step, int timeoutMs) {
    steps_.push_back({what, std::move(step), timeoutMs});
}

void Tour::Start() {
    QDir().mkpath(outputFolder_);
    stepClock_.start();
    ticker_.start();
}

void Tour::Note(const QString& text) {
    std::printf("screenshots: %s\n", qPrintable(text));
    std::fflush(stdout);
}

void Tour::Shoot(QWidget* window, const QString& name) {
    const QString path = QDir(outputFolder_).filePath(name + QStringLiteral(".png"));
    // The frame includes the window manager's border and title bar, while grab() renders the
    // widget alone, so the noted size can exceed the picture's.
    const QRect frame = window->frameGeometry();
    if (window->grab().save(path))
        Note(QStringLiteral("%1 (%2, %3x%4 at %5,%6)")
                 .arg(path, window->windowTitle())
                 .arg(frame.width())
                 .arg(frame.height())
                 .arg(frame.x())
                 .arg(frame.y()));
    else
        Note(QStringLiteral("could not write %1").arg(path));
    // Recorded even when saving failed; otherwise a box that stays up would be tried again on
    // every tick.
    shot_.insert(name);
}

void Tour::PressLater(QAbstractButton* button) {
    // The button is also the timer's context object: if it is destroyed before the event loop gets
    // here, the click is dropped.
    QTimer::singleShot(0, button, [button] { button->click(); });
}

QAbstractButton* Tour::FindButton(QWidget* window, const QString& text) {
    if (window == nullptr)
        return nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(window) && button->text().trimmed().startsWith(text))
            return button;
    }
    return nullptr;
}

bool Tour::Quiet(int ms) const {
    return quietClock_.elapsed() >= ms;
}

void Tour::RememberWindows() {
    remembered_.clear();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            remembered_.append(widget);
    }
}

QWidget* Tour::NewWindow() const {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || IsAnyBox(widget) || remembered_.contains(widget))
            continue;
        return widget;
    }
    return nullptr;
}

bool Tour::AnswerBoxes() {
    bool any = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        // A wait box is pictured but not answered; while it is up it keeps the quiet clock at
        // zero.
        if (IsWaitBox(widget)) {
            any = true;
            if (!shot_.contains(QStringLiteral("wait-dialog")))
                Shoot(widget, QStringLiteral("wait-dialog"));
        } else if (IsMessageBox(widget)) {
            any = true;
            if (!shot_.contains(MessageBoxName(widget)))
                Shoot(widget, MessageBoxName(widget));
            const auto* message = widget->findChild<QLabel*>(QStringLiteral("Label1"));
            Note(QStringLiteral("answered %1 \"%2\"")
                     .arg(widget->windowTitle(),
                          message ? message->text().simplified() : QString()));
            if (auto* negative = widget->findChild<QAbstractButton*>(QStringLiteral("CancelBtn")))
                negative->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            any = true;
            const QString name = QCoreApplication::applicationName() + QStringLiteral("-message");
            if (!shot_.contains(name))
                Shoot(box, name);
            Note(QStringLiteral("answered \"%1\"").arg(box->text().simplified()));
            box->done(QMessageBox::Ok);
        }
    }
    return any;
}

void Tour::Tick() {
    // Comes before the step, so a step that asks Quiet(1500) in this same tick already sees the
    // box and waits.
    if (AnswerBoxes())
        quietClock_.restart();
    if (next_ >= steps_.size()) {
        ticker_.stop();
        QCoreApplication::exit(0);
        return;
    }
    // A reference into the vector: a step must not call Then(), which could move the elements
    // while the step runs.
    PendingStep& step = steps_[next_];
    if (step.step()) {
        if (qEnvironmentVariableIsSet("ZRT_TOUR_TRACE"))
            Note(QStringLiteral("done: %1").arg(step.what));
        ++next_;
        stepClock_.restart();
        return;
    }
    // Checked only after a failed poll: with a limit of 30000, a step that first returns true at
    // 30040 ms still passes.
    if (stepClock_.elapsed() > step.timeoutMs) {
        Note(QStringLiteral("gave up waiting: %1").arg(step.what));
        ticker_.stop();
        QCoreApplication::exit(1);
    }
}

} // namespace zrt::screenshots
