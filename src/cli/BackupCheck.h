// The check of a backup before a restore writes any of it: every setting known and there once,
// of its type and in the range the window accepts, every setting a restore writes present, and
// a format this zrt reads. Each problem names the setting, so that the file can be mended.
#pragma once

#include "ConfigBackupFile.h"

#include <QStringList>

namespace zrt::cli {

// Empty when a restore may write the file; otherwise one line per problem.
QStringList CheckBackup(const ConfigBackup& backup, const KeyPositionList& positions);

} // namespace zrt::cli
