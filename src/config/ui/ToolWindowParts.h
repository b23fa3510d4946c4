// Pieces that the configuration windows share: their buttons and their status bar.
#pragma once

#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace zrt::config {

QToolButton* MakeSpeedButton(const char* objectName, const QString& caption, QWidget* parent);

// The window's buttons in a row, "Затвори" apart at the right.
QHBoxLayout* ButtonRow(const QList<QToolButton*>& actions, QToolButton* close);

// The status bar Panel1: a sunken panel whose text is the window's state, read as it stands.
QLabel* MakeStatusPanel(const QString& text, QWidget* parent);

} // namespace zrt::config
