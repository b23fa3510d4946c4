#include "keycopy/BusyScope.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zrt::keycopy {

namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

BusyScope::BusyScope(QWidget& window) : window_(window) {
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyScope::~BusyScope() {
    // Runs while the filter is still installed, so clicks and keys queued during the operation are
    // dropped here; after removeEventFilter() they would reach the window.
    LetWindowBreathe();
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
}

void BusyScope::LetWindowBreathe() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool BusyScope::eventFilter(QObject* watched, QEvent* event) {
    if (!IsInput(event->type()))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || (widget != &window_ && !window_.isAncestorOf(widget)))
        return false;
    // An ignored close event tells Qt to keep the window open.
    event->ignore();
    return true;
}

} // namespace zrt::keycopy
