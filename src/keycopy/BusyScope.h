// Holds a window still while one of its operations runs on the main thread: mouse, keyboard and
// close requests meant for it are swallowed (not queued for later), and the window may still
// repaint when the operation lets events through between keys.
#pragma once

#include <QObject>

class QWidget;

namespace zrt::keycopy {

class BusyScope : public QObject {
public:
    explicit BusyScope(QWidget& window);
    ~BusyScope() override;

    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // Repaints what changed and drops the input that arrived meanwhile.
    static void LetWindowBreathe();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};

} // namespace zrt::keycopy
