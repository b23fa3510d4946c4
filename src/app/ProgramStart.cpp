#include "ProgramStart.h"

#include "AboutWindow.h"
#include "ApplicationSettings.h"
#include "CommHistory.h"
#include "CommLink.h"
#include "DataFolder.h"
#include "HistoryWindow.h"
#include "KeysWindow.h"
#include "MainWindow.h"
#include "ModelsDatabase.h"
#include "UsersWindow.h"
#include "WidgetDialogs.h"

namespace zrt::app {

ProgramStart::ProgramStart(const StartOptions& options) {
    QString folderError;
    settings::PrepareDataFolder(options.dataDir, &folderError);

    // The message dialog is up before the main window, whose creation may already report that
    // no serial port is installed.
    dialogs_ = std::make_unique<dialogs::WidgetDialogs>();
    dialogs::installDialogs(dialogs_.get());
    if (!folderError.isEmpty())
        dialogs::dialogs().Problem(folderError);

    history_ = std::make_unique<link::CommHistory>();
    link_ = std::make_unique<link::CommLink>(*history_);
    mainWindow_ = std::make_unique<TForm1>(*link_, options.port);
    TForm1& main = *mainWindow_;

    // Creating the users window loads the users list, without asking.
    auto* users = new keys::TForm24(&main);
    users->ReadTableAtStart();
    main.SetWindowOpener(ToolbarAction::Users,
                         [users, &main](QWidget*) { users->Execute(&main, main.Toolbar()); });

    auto* keysWindow = new keys::TForm30(
        *link_, [&main] { return main.LinkEstablished(); }, users->Users(), &main);
    main.SetWindowOpener(ToolbarAction::Keys,
                         [keysWindow](QWidget* button) { keysWindow->Execute(button); });

    auto* historyWindow = new link::TForm31(*history_, &main);
    main.SetHistoryWindow(historyWindow);

    auto* about = new dialogs::AboutWindow(&main);
    main.SetWindowOpener(ToolbarAction::About,
                         [about, &main](QWidget*) { about->Execute(&main, main.Toolbar()); });

    database_ = std::make_unique<settings::ModelsDatabase>();
    database_->ReadSettingsFromIniFile(settings::ProgramFile(QStringLiteral("ZRT.ini")));
    settings_ = std::make_unique<settings::TApplicationSettings>(
        settings::SettingsFilePath(options.settingsFile), *database_);
    main.AttachSettings(*settings_);
    settings_->LoadSettings();
}

ProgramStart::~ProgramStart() {
    mainWindow_.reset();
    dialogs::installDialogs(nullptr);
}

} // namespace zrt::app
