// What every subcommand gets: its parsed command line with the common options already checked,
// the way it prints (text or --json) and the one-line error it ends with.
#pragma once

#include "cli/ExitStatus.h"

#include <QCommandLineParser>
#include <QJsonObject>
#include <QString>
#include <chrono>
#include <optional>

namespace zrt::cli {

class ControllerSession;

struct CommandContext {
    explicit CommandContext(QCommandLineParser& parsed) : parser(parsed) {}

    QCommandLineParser& parser;
    bool json = false;
    // --port, else $ZRT_PORT.
    QString port;
    std::chrono::milliseconds answerTimeout{5000};
    // --wait: how long a port in use is waited for.
    std::chrono::milliseconds portWait{0};
    QString traceFile;
    QString settingsFile;
    // --sync: the sync type to start with, Auto for a detection; unset for the one remembered
    // for the port, else a detection.
    std::optional<int> syncIndex;

    // Prints a line (text form) on standard output.
    void Print(const QString& line) const;
    // Prints the JSON form of a result on standard output.
    void PrintJson(const QJsonObject& object) const;
    // One JSON object on one line (NDJSON), for a result that is a stream of records.
    void PrintJsonLine(const QJsonObject& object) const;
    // "zrt: " + message on standard error, for a line that is not the last word.
    void Warn(const QString& message) const;
    // Warn(message); returns `status` for the caller to return.
    ExitStatus Fail(ExitStatus status, const QString& message) const;
    // Opens the session on the port, identifies the controller and applies its model; on
    // failure prints its error and returns its status.
    ExitStatus OpenSession(ControllerSession& session) const;
    // Opens the line and starts the link without identifying the controller (ping); a sync
    // type that was not detected has had its first exchange, a ping.
    ExitStatus OpenLine(ControllerSession& session) const;

private:
    ExitStatus OpenPort(ControllerSession& session) const;
};

} // namespace zrt::cli
