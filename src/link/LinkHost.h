// What the link needs from the main window. The communication thread's hand-offs change the
// main window (link panel, identification panels, timers, connect button, wait dialog); the link
// reaches them only through this interface, which the main window implements. Every call comes
// on the main thread, inside a hand-off while the communication thread waits.
#pragma once

#include <QString>

#include "LinkState.h"

namespace zrt::link {

class LinkHost {
public:
    virtual ~LinkHost() = default;

    // The main window's LinkEstablished flag.
    virtual bool LinkEstablished() const = 0;
    virtual void SetLinkEstablished(bool established) = 0;

    // Shows a new link state in the link panel (Panel4). The state itself is kept by CommLink.
    virtual void ShowLinkState(LinkState state) = 0;

    // Empties the model, version, production date and QC panels.
    virtual void ClearIdentificationPanels() = 0;

    // The identification timer (Timer1) and the identification step it runs.
    virtual void EnableIdentificationTimer() = 0;
    virtual void DisableIdentificationTimer() = 0;
    virtual void RunIdentificationStep() = 0;

    virtual void EnableConnectButton() = 0;

    // A good ping answer (55 A5 0F F7) arrived: if the user asked for the ping (UserPing), clear
    // that flag and start the ping-notice timer.
    virtual void PingAnswered() = 0;
    virtual void DisablePingNoticeTimer() = 0;

    // Closes the wait dialog if it is shown (a failed exchange ends every chain).
    virtual void CloseWaitDialog() = 0;

    // A re-detection set the sync type in force: keep it with the active settings and refresh
    // the sync type and profile labels.
    virtual void SyncIndexDetected(int syncIndex) = 0;

    // The close step has run: the connection is gone (CommLink::IsConnected() is false now).
    // lostReason says why when the line itself went away (an adapter pulled out), else empty.
    virtual void ConnectionClosed(const QString& lostReason) = 0;
};

} // namespace zrt::link
