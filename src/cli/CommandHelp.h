// The help of zrt in the tool's language: the overview of the commands, each command's own help
// (usage, options, exit statuses, examples) and the options every command shares.
#pragma once

#include "cli/Commands.h"

#include <QString>

namespace zrt::cli {

// The options zrt adds to every command; the port options only to a command that needs a port.
QList<QCommandLineOption> CommonOptions(bool needsPort);

QString ExitStatusText(ExitStatus status);
QString OverviewHelp();
QString CommandHelp(const Subcommand& command);

} // namespace zrt::cli
