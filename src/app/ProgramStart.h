// The start of ZRT_ZEVE: every window is created once, in the program's fixed order, and lives
// for the whole run. The order: the main window; the message dialog; programmable functions,
// problems and reminders, parameters, maintenance, users, event memory; the wait dialog; clock,
// key/user entry, keys; the communication history; About; the service menu (which reads the
// models database and creates the settings object); the model editor and the programmable-
// function profile editor. A window joins the toolbar through TForm1::SetWindowOpener.
// The messages of the start wait until the main window is on the screen. The port of the last
// connection is selected again unless the command line names one.
// Owns the link, the settings and the models database as well, and ends the connection before
// the windows go.
#pragma once

#include "app/CommandLine.h"

#include <QString>
#include <memory>

namespace zrt::dialogs {
class AboutWindow;
class WidgetDialogs;
} // namespace zrt::dialogs

namespace zrt::link {
class CommHistory;
class CommLink;
class TForm31;
} // namespace zrt::link

namespace zrt::settings {
class ModelsDatabase;
class TApplicationSettings;
} // namespace zrt::settings

namespace zrt::app {

class StartMessages;
class TForm1;

class ProgramStart {
public:
    explicit ProgramStart(const StartOptions& options);
    ~ProgramStart();

    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    TForm1& MainWindow() { return *mainWindow_; }
    link::CommLink& Link() { return *link_; }
    settings::TApplicationSettings& Settings() { return *settings_; }

private:
    // Declared so that the main window goes first: it ends the connection while the link, the
    // settings and the dialogs still stand.
    std::unique_ptr<dialogs::WidgetDialogs> dialogs_;
    std::unique_ptr<StartMessages> startMessages_;
    std::unique_ptr<link::CommHistory> history_;
    std::unique_ptr<link::CommLink> link_;
    std::unique_ptr<settings::ModelsDatabase> database_;
    std::unique_ptr<settings::TApplicationSettings> settings_;
    std::unique_ptr<TForm1> mainWindow_;
};

} // namespace zrt::app
