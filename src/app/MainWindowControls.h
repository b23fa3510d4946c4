// The controls of the main window (TForm1), named as the program names them, laid out once.
// The window class holds the behaviour; this file holds only the build of the form.
#pragma once

#include "app/ToolbarButtons.h"

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QWidget;

namespace zrt::app {

struct MainWindowControls {
    QFrame* toolbar = nullptr;
    // In the order of ToolbarButtons.
    std::array<QToolButton*, ToolbarButtons.size()> toolbarButtons{};

    QToolButton* SpeedButton1 = nullptr; // "Връзка", the connect toggle
    QLabel* Panel4 = nullptr;            // link state
    QToolButton* SpeedButton7 = nullptr; // "Ping"
    QComboBox* ComboBox1 = nullptr;      // serial port
    QComboBox* ComboBox3 = nullptr;      // "Синхро тип", shown only
    QLabel* Panel6 = nullptr;            // model
    QLabel* Panel7 = nullptr;            // version
    QLabel* Panel9 = nullptr;            // production date
    QLabel* Panel10 = nullptr;           // QC mark
    QLabel* Label8 = nullptr;            // sync type name
    QLabel* Label12 = nullptr;           // active profile name
    QLineEdit* Edit1 = nullptr;          // device address text, hidden
    QComboBox* ComboBox2 = nullptr;      // line speed text, hidden

    QTimer* Timer1 = nullptr; // identification
    QTimer* Timer3 = nullptr; // ping notice

    QToolButton* toolbarButton(ToolbarAction action) const;
};

// Builds every control on the form and fixes the form's size.
MainWindowControls BuildMainWindowControls(QWidget* form);

} // namespace zrt::app
