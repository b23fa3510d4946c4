// A scripted walk through a program's real windows that saves a picture of each one. The walk is
// a list of steps polled every 50 ms by a timer, so it goes on inside the modal windows' own event
// loops. Between steps the tour pictures any message, wait or error box that comes up (once per
// kind) and answers it with its negative button, so that no step ever writes or confirms.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;

namespace zrt::screenshots {

class Tour final : public QObject {
public:
    explicit Tour(const QString& outputFolder);

    // A step is polled until it returns true; it fails the tour when `timeoutMs` runs out.
    using Step = std::function<bool()>;
    void Then(const QString& what, Step step, int timeoutMs = 30000);
    // Runs the steps; the application's event loop ends when they are done (0) or one failed (1).
    void Start();

    void Shoot(QWidget* window, const QString& name);
    void Note(const QString& text);

    // Presses a button from the event loop, so that a modal window it opens does not block the
    // step that pressed it (the steps' timer does not fire again while a step runs). Every press
    // of the walk goes through here.
    static void PressLater(QAbstractButton* button);
    // A visible button of `window` whose caption, without surrounding spaces, starts with `text`.
    static QAbstractButton* FindButton(QWidget* window, const QString& text);

    // True once no message or wait box has been up for `ms` milliseconds.
    bool Quiet(int ms) const;
    // Remembers the visible windows; NewWindow() then returns one that came up since.
    void RememberWindows();
    QWidget* NewWindow() const;
    // The window the current part of the walk is about (set by the walk).
    QPointer<QWidget> current;

private:
    struct PendingStep {
        QString what;
        Step step;
        int timeoutMs;
    };

    void Tick();
    // Pictures and answers the boxes that are up; true when one was up.
    bool AnswerBoxes();

    QString outputFolder_;
    std::vector<PendingStep> steps_;
    std::size_t next_ = 0;
    QElapsedTimer stepClock_;
    QElapsedTimer quietClock_;
    QTimer ticker_;
    QSet<QString> shot_;
    QList<QPointer<QWidget>> remembered_;
};

} // namespace zrt::screenshots
