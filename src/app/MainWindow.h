// TForm1, the main window and the owner of the connection: the port list, the connect toggle
// and the link state, the identification of the controller (commands 21 and 20, every second
// until the production date is known), the ping, and the toolbar that opens the feature windows
// as far as the active settings allow. Its LinkEstablished flag guards every feature window.
#pragma once

#include "app/MainWindowControls.h"
#include "app/ToolbarButtons.h"
#include "link/core/CommLink.h"
#include "session/Identification.h"
#include "settings/SettingsViews.h"

#include <QFrame>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>

namespace zrt::settings {
class TApplicationSettings;
}

namespace zrt::app {

class DocumentOpener;

// The window a toolbar button opens, given the button to open under.
using WindowOpener = std::function<void(QWidget* underButton)>;

class TForm1 final : public QWidget, public settings::ActiveProfileView {
    Q_OBJECT
public:
    // Fills the port list (a port from the command line joins it and is selected) and takes the
    // identification's decoder rows.
    explicit TForm1(link::CommLink& link, const QString& preferredPort = {},
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // The settings object, created after this window; it shows its labels here, its switches
    // gate the toolbar and it receives the identified model.
    void AttachSettings(settings::TApplicationSettings& settings);

    // A feature window joins the toolbar: its button is enabled from now on.
    void SetWindowOpener(ToolbarAction action, WindowOpener opener);

    // The communication history window, opened with Ctrl+H.
    void SetHistoryWindow(QWidget* historyWindow);

    const MainWindowControls& Controls() const { return controls_; }
    QWidget* Toolbar() const { return controls_.toolbar; }
    // The port the connect button opens: the chosen entry or the typed name or path.
    QString SelectedPort() const;
    bool UserPing() const { return userPing_; }

    // The guard of every feature window.
    bool LinkEstablished() const { return link_.LinkEstablished(); }
    // The identification step (Timer1's tick; the link's Connected() runs it at once).
    void RunIdentificationStep();

    // --- ActiveProfileView -------------------------------------------------------------
    void setProfileLabel(const QString& text) override;
    void setSyncTypeLabel(const QString& text) override;

signals:
    // The user confirmed the exit: the program ends.
    void ExitConfirmed();
    // A connection opened this port (the next start offers it again).
    void PortOpened(const QString& port);
    // The window is on the screen for the first time.
    void FirstShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FillPortList(const QString& preferredPort);
    void ConnectButtonClicked();
    // Raises the connect button without running its action.
    void RaiseConnectButton();
    void Connect();
    void PortFailed(const QString& port);
    void PortChanged();
    void PingButtonClicked();
    void ShowPingNotice();
    void ToolbarButtonClicked(const ToolbarButton& button, QWidget* widget);
    bool SwitchOn(WindowSwitch gate) const;
    void OpenHelp();
    void HelpNotOpened(const QString& path);
    void OpenHistoryWindow();
    void ShowProductionDate(const session::ProductionDate& date);
    void ShowModelVersion(const session::ModelVersion& model);
    void KeepSyncIndex(int syncIndex);

    // What the link tells, shown in the window's controls.
    void ListenToLink();
    void ShowLinkState(link::LinkState state);
    void ClearIdentificationPanels();
    void LinkConnected();
    void LinkLost(bool identifyAgain);
    void ExchangeFailed();
    void PingAnswered();
    void ConnectionClosed(const QString& lostReason);

    link::CommLink& link_;
    session::Identification identification_;
    MainWindowControls controls_;
    settings::TApplicationSettings* settings_ = nullptr;
    QWidget* historyWindow_ = nullptr;
    DocumentOpener* helpOpener_ = nullptr;
    std::map<ToolbarAction, WindowOpener> openers_;

    bool userPing_ = false;
    bool placed_ = false;
    // The port of the running connection; choosing another one disconnects.
    QString connectedPort_;
};

} // namespace zrt::app
