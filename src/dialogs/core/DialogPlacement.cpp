#include "dialogs/core/DialogPlacement.h"

#include <algorithm>
#include <cmath>

namespace zrt::dialogs {

int HalfOf(int length) {
    return static_cast<int>(std::lround(length / 2.0));
}

QPoint MessageDialogPosition(const QRect& ownerOrScreen) {
    return {HalfOf(ownerOrScreen.width()) + ownerOrScreen.left() - 160,
            HalfOf(ownerOrScreen.height()) + ownerOrScreen.top() - 84};
}

QPoint CenteredOn(const QRect& owner, const QSize& size) {
    return {HalfOf(owner.width()) + owner.left() - HalfOf(size.width()),
            HalfOf(owner.height()) + owner.top() - HalfOf(size.height())};
}

QPoint BelowToolbar(const QRect& mainWindow, int toolbarBottom, const QSize& size, int screenLeft) {
    const int left = mainWindow.left() + HalfOf(mainWindow.width()) - HalfOf(size.width());
    return {std::max(left, screenLeft), toolbarBottom};
}

QPoint KeptOn(const QRect& available, const QRect& frame) {
    QPoint at = frame.topLeft();
    at.setX(std::min(at.x(), available.right() + 1 - frame.width()));
    at.setY(std::min(at.y(), available.bottom() + 1 - frame.height()));
    at.setX(std::max(at.x(), available.left()));
    at.setY(std::max(at.y(), available.top()));
    return at;
}

} // namespace zrt::dialogs
