// What every subcommand gets: its parsed command line, the way it prints (text or --json) and
// the one-line error it ends with.
#pragma once

#include "ExitStatus.h"

#include <QCommandLineParser>
#include <QJsonObject>
#include <QString>
#include <chrono>

namespace zrt::cli {

class ControllerSession;

struct CommandContext {
    QCommandLineParser& parser;
    bool json = false;

    QString Port() const { return parser.value(QStringLiteral("port")); }
    std::chrono::milliseconds AnswerTimeout() const;

    // Prints a line (text form) on standard output.
    void Print(const QString& line) const;
    // Prints the JSON form of a result on standard output.
    void PrintJson(const QJsonObject& object) const;
    // "zrt: " + message on standard error; returns `status` for the caller to return.
    ExitStatus Fail(ExitStatus status, const QString& message) const;
    // "zrt: " + message on standard error, for a line that is not the last word.
    void Warn(const QString& message) const;
    // Opens the session on --port; on failure prints its error and returns its status.
    ExitStatus OpenSession(ControllerSession& session) const;
};

} // namespace zrt::cli
