// The main window's toolbar, left to right: each button's control name, caption, the switch of
// the active settings that must be on for its window to open, and the refusal when it is off.
#pragma once

#include <QString>
#include <array>

namespace zrt::app {

// The availability switches of the active settings that gate toolbar windows.
enum class WindowSwitch { None, Timer, ProblemsAndReminders, Parameters, Profilactic, Memory };

// What a toolbar button does when pressed.
enum class ToolbarAction {
    Keys,
    Clock,
    Functions,
    ProblemsAndReminders,
    Parameters,
    Maintenance,
    Users,
    Memory,
    Overview,
    Help,
    About,
    ServiceMenu,
    Exit,
};

struct ToolbarButton {
    const char* objectName;
    const char* caption;
    ToolbarAction action;
    WindowSwitch gate;
    const char* menuName; // the menu's name in the refusal message; empty when not gated
};

inline constexpr std::array<ToolbarButton, 13> ToolbarButtons{{
    {"SpeedButton2", "Ключове", ToolbarAction::Keys, WindowSwitch::None, ""},
    {"SpeedButton12", "Часовник", ToolbarAction::Clock, WindowSwitch::Timer, "Часовник"},
    {"SpeedButton3", "Програмируеми Функции", ToolbarAction::Functions, WindowSwitch::None, ""},
    {"SpeedButton4", "Пробл. и Напомняния", ToolbarAction::ProblemsAndReminders,
     WindowSwitch::ProblemsAndReminders, "Проблеми и Напомняния"},
    {"SpeedButton5", "Параметри", ToolbarAction::Parameters, WindowSwitch::Parameters, "Параметри"},
    {"SpeedButton8", "Профилактика", ToolbarAction::Maintenance, WindowSwitch::Profilactic,
     "Профилактика"},
    {"SpeedButton9", "Потребители", ToolbarAction::Users, WindowSwitch::None, ""},
    {"SpeedButton6", "Памет", ToolbarAction::Memory, WindowSwitch::Memory, "Памет"},
    {"SpeedButton15", "Преглед", ToolbarAction::Overview, WindowSwitch::None, ""},
    {"SpeedButton14", "Помощ", ToolbarAction::Help, WindowSwitch::None, ""},
    {"SpeedButton13", "За Програмата", ToolbarAction::About, WindowSwitch::None, ""},
    {"SpeedButton10", "Сервиз", ToolbarAction::ServiceMenu, WindowSwitch::None, ""},
    {"SpeedButton11", "Изход", ToolbarAction::Exit, WindowSwitch::None, ""},
}};

// The problem message shown when a gated menu is off for the model or profile in force.
// "Tози" starts with a Latin capital T, as the program has always written it.
QString SwitchedOffMessage(const ToolbarButton& button);

} // namespace zrt::app
