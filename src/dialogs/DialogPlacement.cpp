#include "DialogPlacement.h"

#include <algorithm>
#include <cmath>

namespace zrt::dialogs {

int HalfOf(int length) {
    // A half pixel rounds away from zero: 101 gives 51.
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

} // namespace zrt::dialogs
