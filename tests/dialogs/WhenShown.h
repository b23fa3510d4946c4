// Runs an action on a modal window once the window is up and active, from the event loop that
// its exec() runs, so that a test drives the real dialog without blocking.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace zrt::dialogs::test {

inline void whenShown(QWidget& window, std::function<void()> action, int triesLeft = 500) {
    QTimer::singleShot(triesLeft == 500 ? 0 : 2, [&window, action, triesLeft] {
        if ((window.isVisible() && window.isActiveWindow()) || triesLeft == 0) {
            action();
            return;
        }
        whenShown(window, action, triesLeft - 1);
    });
}

} // namespace zrt::dialogs::test
