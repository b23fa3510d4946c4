// What a restore of a backup writes over the controller, with every check run: the file's own
// and those that depend on what the controller holds. The dry run shows this plan and the
// restore carries out the same plan, so that the two cannot disagree.
#pragma once

#include "cli/ConfigBackupFile.h"

#include <QStringList>
#include <vector>

namespace zrt::cli {

struct RestorePlan {
    // Non-empty: the restore writes nothing; one line per problem, naming the setting.
    QStringList problems;
    // Each setting the restore writes: the controller's value now and the file's.
    std::vector<SettingDifference> writes;
};

// `controller` is the controller's configuration as just read; `positions` its model's list.
// A key position the list lacks is restored only to a controller that holds it already, unless
// `forced` (the technician's --force).
RestorePlan PlanRestore(const ConfigBackup& backup, const ConfigSettings& controller,
                        const KeyPositionList& positions, bool forced);

} // namespace zrt::cli
