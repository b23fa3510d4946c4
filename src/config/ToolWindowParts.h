// Pieces that the configuration windows share: their buttons, their status bar, and their place
// under the toolbar button that opened them.
#pragma once

#include <QString>

class QLabel;
class QToolButton;
class QWidget;

namespace zrt::config {

QToolButton* MakeSpeedButton(const char* objectName, const QString& caption, QWidget* parent);

// The status bar Panel1: a sunken panel whose text is the window's state, read as it stands.
QLabel* MakeStatusPanel(const QString& text, QWidget* parent);

// The window's top-left corner at the bottom-left corner of `button`, in screen coordinates.
// Without a button the window stays where it is.
void PlaceUnderButton(QWidget* window, const QWidget* button);

} // namespace zrt::config
