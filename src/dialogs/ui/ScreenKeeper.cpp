/*
 * Watches Show events and corrects the top-level window concerned. KeepOnScreen first shrinks a
 * window that is too large, then moves it, since the move depends on the final size. Sizes here
 * exclude the window manager's frame while positions include it, and FrameMargins converts between
 * the two.
 */
#include "dialogs/ui/ScreenKeeper.h"

#include "dialogs/core/DialogPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zrt::dialogs {

namespace {

// The window manager's frame of a window not shown yet is not known; a title bar of this height
// is allowed for.
constexpr int UnknownTitleBar = 32;

QMargins FrameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    // Equal rectangles mean no frame is known; a frameless window looks the same and gets the
    // allowance too.
    if (frame == inner)
        return {0, UnknownTitleBar, 0, 0};
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

} // namespace

ScreenKeeper::ScreenKeeper(QObject* parent) : QObject(parent) {}

void ScreenKeeper::KeepOnScreen(QWidget* window) {
    // screenAt gives null when the window's centre lies on no screen.
    const QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
    if (screen == nullptr)
        screen = window->screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins margins = FrameMargins(window);
    const QSize room(available.width() - margins.left() - margins.right(),
                     available.height() - margins.top() - margins.bottom());
    QSize size = window->size();
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    if (size.width() > room.width() || size.height() > room.height()) {
        // The order decides which limit wins: the room, then the minimum, then the maximum. With a
        // room of 1280 x 688, a 1000 x 900 window with a small minimum becomes 1000 x 688, while
        // one fixed at 1000 x 900 keeps its size.
        QSize fitted = size.boundedTo(room).expandedTo(least).boundedTo(window->maximumSize());
        // Narrower, wrapped captions need more lines.
        const QLayout* layout = window->layout();
        if (layout != nullptr && layout->hasHeightForWidth())
            fitted.setHeight(
                std::max(fitted.height(), layout->totalHeightForWidth(fitted.width())));
        if (fitted != size) {
            window->resize(fitted);
            // Read back because resize() applies the window's own limits.
            size = window->size();
        }
    }
    const QRect frame(window->pos(), size.grownBy(margins));
    const QPoint kept = KeptOn(available, frame);
    if (kept != frame.topLeft())
        window->move(kept);
}

bool ScreenKeeper::eventFilter(QObject* watched, QEvent* event) {
    // The isWidgetType test is what makes the static_cast below valid.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowType type = window->windowType();
        if (window->isWindow() && type != Qt::Popup && type != Qt::ToolTip &&
            type != Qt::SplashScreen && type != Qt::Desktop)
            KeepOnScreen(window);
    }
    // The event is passed on, so the window still handles its own showing.
    return QObject::eventFilter(watched, event);
}

} // namespace zrt::dialogs
