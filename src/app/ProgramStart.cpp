#include "app/ProgramStart.h"

#include "app/MainWindow.h"
#include "app/StartMessages.h"
#include "archive/EventJournal.h"
#include "config/ui/ClockWindow.h"
#include "config/ui/FunctionsWindow.h"
#include "config/ui/MaintenanceWindow.h"
#include "config/ui/ParametersWindow.h"
#include "config/ui/ProblemsWindow.h"
#include "dialogs/ui/AboutWindow.h"
#include "dialogs/ui/ScreenKeeper.h"
#include "dialogs/ui/WidgetDialogs.h"
#include "events/ui/EventMemoryWindow.h"
#include "keys/ui/KeysWindow.h"
#include "keys/ui/UsersWindow.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"
#include "link/ui/HistoryWindow.h"
#include "platform/LastPort.h"
#include "service/FunctionTableEditorWindow.h"
#include "service/ModelEditorWindow.h"
#include "service/ServiceMenu.h"
#include "settings/ApplicationSettings.h"
#include "settings/DataFolder.h"
#include "settings/ModelsDatabase.h"
#include "visit/core/FindingsFiling.h"
#include "visit/ui/VisitWindow.h"
#include "visit/ui/WindowChains.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QWindow>

namespace zrt::app {

namespace {

constexpr int ExposeCheckMs = 20;
constexpr int ExposeWaitMs = 3000;

// Runs `then` once `window` is drawn on the screen (or after a while, if it never says so).
void WhenExposed(QWidget* window, std::function<void()> then, int waitedMs = 0) {
    const QWindow* handle = window->windowHandle();
    if ((handle != nullptr && handle->isExposed()) || waitedMs >= ExposeWaitMs) {
        then();
        return;
    }
    QTimer::singleShot(ExposeCheckMs, window, [window, then = std::move(then), waitedMs] {
        WhenExposed(window, then, waitedMs + ExposeCheckMs);
    });
}

// The last port and the archive in use live beside the settings, each in a file of its own.
QString BesideSettings(const QString& settingsOption, const QString& fileName) {
    return QFileInfo(settings::SettingsFilePath(settingsOption)).dir().filePath(fileName);
}

} // namespace

ProgramStart::ProgramStart(const StartOptions& options) {
    QString folderError;
    settings::PrepareDataFolder(options.dataDir, &folderError);

    // The message dialog is up before the main window, whose creation may already report that
    // no serial port is installed; what the start reports waits for the main window.
    dialogs_ = std::make_unique<dialogs::WidgetDialogs>();
    startMessages_ = std::make_unique<StartMessages>(*dialogs_);
    dialogs::installDialogs(startMessages_.get());
    if (!folderError.isEmpty())
        dialogs::dialogs().Problem(folderError);

    history_ = std::make_unique<link::CommHistory>();
    link_ = std::make_unique<link::CommLink>(*history_);
    const platform::LastPort lastPort(
        BesideSettings(options.settingsFile, QStringLiteral("last-port.ini")));
    mainWindow_ = std::make_unique<TForm1>(
        *link_, platform::PortAtStart(options.port, lastPort.Read(), platform::AvailablePorts()));
    TForm1& main = *mainWindow_;
    // Every window of the program, as it shows, lies on the screen; it goes with the main window.
    QCoreApplication::instance()->installEventFilter(new dialogs::ScreenKeeper(&main));
    QObject::connect(&main, &TForm1::PortOpened, &main, [lastPort, &main](const QString& port) {
        QString error;
        if (!lastPort.Remember(port, &error))
            dialogs::dialogs().Problem(error, &main);
    });
    StartMessages* held = startMessages_.get();
    QObject::connect(&main, &TForm1::FirstShown, &main, [held, &main] {
        WhenExposed(&main, [held, &main] { held->Release(&main); });
    });
    const config::LinkGuard linkEstablished = [&main] { return main.LinkEstablished(); };

    // The feature windows are children of the main window, which ends the connection before
    // they go.
    auto* functions = new config::TForm20(*link_, linkEstablished, &main);
    main.SetWindowOpener(ToolbarAction::Functions,
                         [functions](QWidget* button) { functions->Execute(button); });
    auto* problems = new config::TForm21(*link_, linkEstablished, &main);
    main.SetWindowOpener(ToolbarAction::ProblemsAndReminders,
                         [problems](QWidget* button) { problems->Execute(button); });
    auto* parameters = new config::TForm22(*link_, linkEstablished, &main);
    main.SetWindowOpener(ToolbarAction::Parameters,
                         [parameters](QWidget* underButton) { parameters->Execute(underButton); });
    auto* maintenance = new config::TForm23(*link_, linkEstablished, &main);
    main.SetWindowOpener(ToolbarAction::Maintenance, [maintenance, &main](QWidget*) {
        maintenance->Execute(&main, main.Toolbar());
    });
    // The users window loads the users list, which names the key holders in the event memory.
    auto* users = new keys::TForm24(&main);
    users->ReadTableAtStart();
    main.SetWindowOpener(ToolbarAction::Users,
                         [users, &main](QWidget*) { users->Execute(&main, main.Toolbar()); });

    auto* eventMemory = new events::TForm25(*link_, linkEstablished, &main);
    eventMemory->Archive().RememberIn(
        BesideSettings(options.settingsFile, QStringLiteral("archive.ini")));
    eventMemory->Chain().SetNameLookup(
        [users](int keyNumber) { return users->Users().FindUserName(keyNumber); });
    eventMemory->Chain().SetClockSwitch([this] { return settings_ && settings_->Active().Timer; });
    // The archive files what a read brings under the controller identified at that moment.
    const auto identified = [&main]() -> std::optional<archive::ControllerIdentity> {
        const MainWindowControls& panels = main.Controls();
        if (panels.Panel6->text().isEmpty() || panels.Panel9->text().isEmpty())
            return std::nullopt;
        return archive::ControllerIdentity{panels.Panel6->text(), panels.Panel7->text(),
                                           panels.Panel9->text(), panels.Panel10->text().toInt()};
    };
    const auto profileName = [this] {
        return settings_ ? settings_->ActiveProfileName() : QString();
    };
    eventMemory->SetArchiveSources(identified, profileName);
    eventMemory->UseJournal(archive::EventJournal::DefaultPath());
    main.SetWindowOpener(ToolbarAction::Memory, [eventMemory, &main](QWidget*) {
        eventMemory->Execute(&main, main.Toolbar());
    });

    auto* clock = new config::TForm29(*link_, linkEstablished, &main);
    main.SetWindowOpener(ToolbarAction::Clock,
                         [clock](QWidget* button) { clock->Execute(button); });

    auto* keysWindow = new keys::TForm30(*link_, linkEstablished, users->Users(), &main);
    main.SetWindowOpener(ToolbarAction::Keys,
                         [keysWindow](QWidget* button) { keysWindow->Execute(button); });

    // The overview reads through the windows' own chains; its findings join the archive.
    auto* overview = new visit::VisitWindow(
        *link_, linkEstablished,
        {visit::ChainsOfWindows(
             *clock, *problems, *maintenance, *keysWindow, *eventMemory, *parameters, *functions,
             [this] { return settings_ ? settings_->Active() : settings::ActiveSettings{}; }),
         identified, profileName, visit::CompanyFilePath(options.settingsFile),
         [eventMemory](const visit::VisitReading& reading,
                       const std::vector<visit::Finding>& findings) {
             return visit::FileFindings(eventMemory->Archive().Archive(), reading, findings);
         }},
        &main);
    main.SetWindowOpener(ToolbarAction::Overview,
                         [overview](QWidget* button) { overview->Execute(button); });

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
    functions->AttachSettings(*settings_);
    parameters->AttachSettings(*settings_);
    maintenance->AttachSettings(*settings_);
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
