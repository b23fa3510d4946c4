#include "ProgramStart.h"

#include "AboutWindow.h"
#include "ApplicationSettings.h"
#include "CommHistory.h"
#include "CommLink.h"
#include "DataFolder.h"
#include "EventMemoryWindow.h"
#include "HistoryWindow.h"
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

    // The users window loads the users list, which names the key holders in the event memory.
    auto* users = new keys::TForm24(&main);
    users->ReadTableAtStart();
    main.SetWindowOpener(ToolbarAction::Users,
                         [users, &main](QWidget*) { users->Execute(&main, main.Toolbar()); });

    auto* eventMemory = new events::TForm25(*link_, &main);
    eventMemory->Chain().SetNameLookup(
        [users](int keyNumber) { return users->Users().FindUserName(keyNumber); });
    eventMemory->Chain().SetLinkGuard([&main] { return main.LinkEstablished(); });
    eventMemory->Chain().SetClockSwitch([this] { return settings_ && settings_->Active().Timer; });
    main.SetWindowOpener(ToolbarAction::Memory, [eventMemory, &main](QWidget*) {
        eventMemory->Execute(&main, main.Toolbar());
    });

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
