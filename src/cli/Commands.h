// The subcommands of zrt, in one table: each brings its options, its help (synopsis, exit
// statuses, examples) and the function that runs it with the parsed context. A new command is
// one more entry; a new option of a command one more item in its option list.
#pragma once

#include "cli/CommandContext.h"

#include <QCommandLineOption>
#include <QList>
#include <vector>

namespace zrt::cli {

struct Subcommand {
    const char* name;
    // One line for the overview and the head of the command's help.
    const char* summary;
    // What follows "zrt NAME" in the usage line.
    const char* synopsis;
    // The command's own options (the common ones are added by zrt).
    QList<QCommandLineOption> (*options)();
    ExitStatus (*run)(const CommandContext& context);
    // The command talks to a controller: it takes --port, --timeout, --wait, --trace, --settings.
    bool needsPort;
    // The exit statuses the command can end with, for its help.
    std::vector<ExitStatus> statuses;
    // Two or three command lines, one a line.
    const char* examples;
};

// Every subcommand, in the order the overview lists them.
const std::vector<Subcommand>& Subcommands();
const Subcommand* FindSubcommand(const QString& name);

QList<QCommandLineOption> NoOptions();

ExitStatus RunPorts(const CommandContext& context);
ExitStatus RunIdentify(const CommandContext& context);
QList<QCommandLineOption> PingOptions();
ExitStatus RunPing(const CommandContext& context);
QList<QCommandLineOption> ClockOptions();
ExitStatus RunClock(const CommandContext& context);
ExitStatus RunProblems(const CommandContext& context);
ExitStatus RunMaintenance(const CommandContext& context);
QList<QCommandLineOption> KeysOptions();
ExitStatus RunKeys(const CommandContext& context);
QList<QCommandLineOption> UsersOptions();
ExitStatus RunUsers(const CommandContext& context);
QList<QCommandLineOption> EventsOptions();
ExitStatus RunEvents(const CommandContext& context);
QList<QCommandLineOption> ConfigOptions();
ExitStatus RunConfig(const CommandContext& context);
QList<QCommandLineOption> ArchiveOptions();
ExitStatus RunArchive(const CommandContext& context);
ExitStatus RunArchiveRoles(const CommandContext& context);
QList<QCommandLineOption> ReportOptions();
ExitStatus RunReport(const CommandContext& context);
QList<QCommandLineOption> FleetOptions();
ExitStatus RunFleet(const CommandContext& context);

} // namespace zrt::cli
