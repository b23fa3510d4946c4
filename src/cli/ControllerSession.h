// One connection of the command-line tool to a controller: opens the port as the program does
// (9600 8N2, the controller's timeouts), detects the sync type, starts the link and identifies
// the controller with 21 and 20, asked again every second until both are answered. The chains of
// a subcommand then run on Link() while WaitUntil() turns the event loop.
#pragma once

#include "CommHistory.h"
#include "CommLink.h"
#include "ExitStatus.h"
#include "HeadlessDialogs.h"
#include "HeadlessHost.h"
#include "IdentificationReply.h"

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

    // Opens, detects and identifies; ExitOk, or the status with Error() saying why.
    ExitStatus Open(const QString& port, std::chrono::milliseconds answerTimeout);

    link::CommLink& Link() { return link_; }
    const HeadlessHost& Host() const { return host_; }
    const HeadlessDialogs& Messages() const { return dialogs_; }
    std::function<bool()> LinkGuard() const;

    const app::ProductionDate& Date() const { return *date_; }
    const app::ModelVersion& Model() const { return *model_; }
    // The sync type the detection found (a SyncType value).
    int SyncIndex() const { return link_.SyncIndex(); }
    const QString& Error() const { return error_; }
    // The last failed check of an exchange as the history wrote it ("ErrorNumber: 4:55"), empty
    // when none failed.
    QString LastExchangeError() const;

    // Turns the event loop until `done` holds, Ctrl+C is pressed or `timeout` passes without
    // `progressed` changing its value; true when `done` holds.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                   const std::function<int()>& progressed = {});

private:
    void RegisterIdentificationRows();
    void AskIdentity();

    link::CommHistory history_;
    link::CommLink link_;
    HeadlessHost host_;
    HeadlessDialogs dialogs_;
    std::optional<app::ProductionDate> date_;
    std::optional<app::ModelVersion> model_;
    QString error_;
};

} // namespace zrt::cli
