// The zrt program: picks the subcommand, parses its command line and runs it.
#pragma once

#include <QStringList>

namespace zrt::cli {

// The exit status of a whole run; `arguments` as QCoreApplication::arguments() gives them.
int RunZrt(const QStringList& arguments);

} // namespace zrt::cli
