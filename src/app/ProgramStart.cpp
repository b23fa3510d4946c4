#include "ProgramStart.h"

#include "AboutWindow.h"
#include "ApplicationSettings.h"
#include "CommHistory.h"
#include "CommLink.h"
#include "DataFolder.h"
#include "FunctionTableEditor.h"
#include "HistoryWindow.h"
#include "MainWindow.h"
#include "ModelEditor.h"
#include "ModelsDatabase.h"
#include "ServiceMenu.h"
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

    auto* historyWindow = new link::TForm31(*history_, &main);
    main.SetHistoryWindow(historyWindow);

    auto* about = new dialogs::AboutWindow(&main);
    main.SetWindowOpener(ToolbarAction::About,
                         [about, &main](QWidget*) { about->Execute(&main, main.Toolbar()); });

    // The service menu: the models database, the settings object over it, then the window,
    // which is the settings' profile editor by the time the profiles load.
    const QString modelsFile = settings::ProgramFile(QStringLiteral("ZRT.ini"));
    database_ = std::make_unique<settings::ModelsDatabase>();
    database_->ReadSettingsFromIniFile(modelsFile);
    settings_ = std::make_unique<settings::TApplicationSettings>(
        settings::SettingsFilePath(options.settingsFile), *database_);
    auto* serviceMenu = new service::TForm5(*database_, *settings_, modelsFile, &main);
    main.AttachSettings(*settings_);
    settings_->LoadSettings();
    serviceMenu->SetEditors(new service::TForm7(serviceMenu), new service::TForm9(serviceMenu));
    main.SetWindowOpener(ToolbarAction::ServiceMenu,
                         [serviceMenu](QWidget*) { serviceMenu->Execute(); });
}

ProgramStart::~ProgramStart() {
    mainWindow_.reset();
    dialogs::installDialogs(nullptr);
}

} // namespace zrt::app
