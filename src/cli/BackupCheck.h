// The check of a backup file on its own, before a restore writes any of it: every setting known
// and there once, of its type and in the range the window accepts (a door-open time on the
// register's 5 s steps), every setting a restore writes present, and a format this zrt reads.
// Each problem names the setting, so that the file can be mended. What depends on the controller
// is checked by the restore plan.
#pragma once

#include "cli/ConfigBackupFile.h"

#include <QStringList>

namespace zrt::cli {

// Empty when a restore may write the file; otherwise one line per problem.
QStringList CheckBackup(const ConfigBackup& backup);

} // namespace zrt::cli
