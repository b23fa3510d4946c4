// Where the program's dialogs appear: pure arithmetic over window rectangles, kept apart from the
// windows so that it can be checked without a screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace zrt::dialogs {

// Half of a length, taken to the nearest pixel.
int HalfOf(int length);

// The message dialog: its top-left corner 160 pixels left of and 84 above the centre of the
// owner's frame, or of the screen when there is no owner.
QPoint MessageDialogPosition(const QRect& ownerOrScreen);

// A window of `size` centred on `owner`.
QPoint CenteredOn(const QRect& owner, const QSize& size);

// A window of `size` just below `toolbarBottom`, centred horizontally on the main window, never
// left of `screenLeft`.
QPoint BelowToolbar(const QRect& mainWindow, int toolbarBottom, const QSize& size, int screenLeft);

// Where a frame goes so that it lies on `available`: moved back as far as it sticks out past the
// right or bottom edge, then never left of or above it (so a frame larger than the screen keeps
// its top-left corner, and its title bar, on it).
QPoint KeptOn(const QRect& available, const QRect& frame);

} // namespace zrt::dialogs
