// The main window's pictures and toolbar icons, drawn in code so the program needs no image
// files.
#pragma once

#include "app/ToolbarButtons.h"

#include <QIcon>
#include <QPixmap>

namespace zrt::app {

QIcon ToolbarIcon(ToolbarAction action);

// The three decorations of the main window: the lock, the key and the controller.
QPixmap LockPicture(int size);
QPixmap KeyPicture(int size);
QPixmap ControllerPicture(int size);

} // namespace zrt::app
