// Keeps the program's windows on the screen. Each window is placed by its own rule (under the
// toolbar button that opened it, centred on its owner …); when that rule would put part of it
// off the screen, the window is moved back onto the screen's available area as it is shown, and a
// window that may shrink is made no larger than that area. Installed once on the application.
#pragma once

#include <QObject>

class QWidget;

namespace zrt::dialogs {

class ScreenKeeper final : public QObject {
public:
    explicit ScreenKeeper(QObject* parent = nullptr);

    // Moves (and, where it may shrink, sizes) `window` onto the available area of its screen.
    static void KeepOnScreen(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zrt::dialogs
