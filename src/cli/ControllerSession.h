// One connection of the command-line tool to a controller: opens the port as the program does
// (9600 8N2, the controller's timeouts), waiting for it while another program holds it if asked
// to, and starts the link on the sync type given (--sync), else on the one remembered for the
// port, else on the one a detection finds; then identifies the controller with 21 and 20, asked
// again every second until both are answered, and applies the model's record as the program does
// (Active()). A sync type that no detection of this run found stands on trial: when its first
// exchange fails, the port is opened again with a detection. What a detection found is remembered
// for the port once the controller has answered on it. The chains of a subcommand then run on
// Link() while WaitUntil() turns the event loop. With a trace file, every history line goes
// there as it is written.
#pragma once

#include "cli/ExitStatus.h"
#include "cli/HeadlessDialogs.h"
#include "cli/TraceFile.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"
#include "session/ControllerPort.h"
#include "session/Identification.h"
#include "session/RememberedSyncType.h"

#include "settings/ActiveSettings.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace zrt::cli {

class ControllerSession {
public:
    ControllerSession();
    ~ControllerSession();

    ControllerSession(const ControllerSession&) = delete;
    ControllerSession& operator=(const ControllerSession&) = delete;

    struct Options {
        QString port;
        std::chrono::milliseconds answerTimeout{5000};
        // How long a port that another program holds is waited for.
        std::chrono::milliseconds portWait{0};
        // --settings: the profiles to fall back on when ZRT.ini knows no such model.
        QString settingsFile;
        // --trace: where the history lines go; empty for nowhere.
        QString traceFile;
        // --sync: the sync type to start with, Auto for a detection; unset for the one remembered
        // for the port, else a detection.
        std::optional<int> syncIndex;
        // Told what goes wrong without ending the command (the sync type cannot be remembered).
        std::function<void(const QString&)> warn;
    };

    // Opens the port and starts the link on the sync type given, remembered or detected; ExitOk,
    // or the status with Error() saying why (ExitPortBusy for a port another program holds).
    ExitStatus OpenLine(const Options& options);
    // For a sync type on trial: its first exchange, a ping (pings follow, so no re-detection is
    // started between them); when that fails the port is opened again with a detection. ExitOk
    // at once for a detected type.
    ExitStatus ConfirmSyncType();
    // Identifies the controller on the open line and applies the model's record; the first
    // exchange of the identification is the trial of a sync type on trial.
    ExitStatus Identify();

    link::CommLink& Link() { return link_; }
    const HeadlessDialogs& Messages() const { return dialogs_; }
    std::function<bool()> LinkGuard() const;

    const session::ProductionDate& Date() const { return *date_; }
    const session::ModelVersion& Model() const { return *model_; }
    // "A100-0100".
    QString ModelCode() const { return model_->model + u'-' + model_->version; }
    // The active settings the windows would have for this controller.
    const settings::ActiveSettings& Active() const { return active_; }
    // The sync type in force (a SyncType value).
    int SyncIndex() const { return link_.SyncIndex(); }
    const QString& Error() const { return error_; }
    // The last failed check of an exchange as the history wrote it ("ErrorNumber: 4:55"), empty
    // when none failed.
    QString LastExchangeError() const;
    // Exchanges that failed since the line opened, and how the last one failed.
    int FailedExchanges() const { return failedExchanges_; }
    std::optional<link::CommandFailure> LastFailure() const { return lastFailure_; }
    // The connection has closed; LostReason() says why when the line itself went away.
    bool ConnectionClosed() const { return closed_; }
    const QString& LostReason() const { return lostReason_; }
    // The communication thread is past its start.
    bool LinkStarted() const { return started_; }
    // Pings answered (55 A5 0F F7) and not answered since the line opened; when the last answer
    // came.
    int GoodPings() const { return goodPings_; }
    int PingsNotAnswered() const { return pingsNotAnswered_; }
    std::chrono::steady_clock::time_point LastPingAnswer() const { return lastPingAnswer_; }

    // Turns the event loop until `done` holds, `timeout` passes without `progressed` changing its
    // value or, when `interruptible`, zrt is asked to stop (SIGINT, SIGTERM); true when `done`
    // holds. A write waits with `interruptible` false, so that it runs to its end.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                   const std::function<int()>& progressed = {}, bool interruptible = true);

private:
    // What a sync type on trial is judged by: the first answer or problem (a failed exchange, a
    // ping not answered, an IButton line gone silent) since its first exchange was placed.
    enum class LineWord { None, Answer, Problem };

    session::OpenedPort OpenWaitingWhileBusy(const Options& options);
    ExitStatus PortFailure(const session::OpenedPort& opened);
    // Starts the link on `syncIndex` (on trial), or on what a detection finds when none is given.
    ExitStatus StartLink(std::unique_ptr<platform::SerialLine> line, std::optional<int> syncIndex);
    ExitStatus TrySyncType(const std::function<void()>& firstExchange);
    ExitStatus OpenAgainDetecting();
    void RememberConfirmedDetection();
    void Heard(LineWord word);
    void AskIdentity();
    void ListenToLink();

    link::CommHistory history_;
    link::CommLink link_;
    int failedExchanges_ = 0;
    std::optional<link::CommandFailure> lastFailure_;
    bool closed_ = false;
    QString lostReason_;
    bool started_ = false;
    int goodPings_ = 0;
    int pingsNotAnswered_ = 0;
    std::chrono::steady_clock::time_point lastPingAnswer_;
    // Exchanges and pings answered.
    int answers_ = 0;
    LineWord firstWord_ = LineWord::None;
    bool syncTypeOnTrial_ = false;
    // A detection found the sync type in force: it is remembered at the first answer after it.
    bool detectionToRemember_ = false;
    int answersBeforeDetection_ = 0;
    std::optional<session::RememberedSyncType> remembered_;
    HeadlessDialogs dialogs_;
    TraceFile trace_;
    Options options_;
    session::Identification identification_;
    std::optional<session::ProductionDate> date_;
    std::optional<session::ModelVersion> model_;
    settings::ActiveSettings active_;
    QString error_;
};

} // namespace zrt::cli
