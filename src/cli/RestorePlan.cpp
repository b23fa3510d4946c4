#include "cli/RestorePlan.h"

#include "cli/BackupCheck.h"
#include "cli/ConfigCatalog.h"

namespace zrt::cli {

namespace {

std::optional<std::uint8_t> RegisterValue(const QJsonValue& value) {
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number != static_cast<int>(number) || number < 0 || number > 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(number);
}

// A key position the models database does not know re-divides the key memory in a way nobody can
// check here: unless forced, it goes back only to a controller that holds it already.
QString KeyPositionProblem(const SettingDifference& write, const KeyPositionList& positions) {
    const std::optional<std::uint8_t> wanted = RegisterValue(write.file);
    if (!wanted || positions.Holds(*wanted))
        return {};
    const QString list = positions.Count() == 0
                             ? QStringLiteral("моделът няма списък с позиции")
                             : QStringLiteral("в списъка на модела: ") + positions.RangeText();
    return QStringLiteral("%1 (%2): във файла е „%3“ — позиция, която списъкът на модела няма "
                          "(%4), а контролерът е на „%5“; такава позиция се възстановява само "
                          "в контролер, който вече е на нея (--force я записва въпреки това)")
        .arg(write.id, write.caption, positions.Text(*wanted), list,
             SettingText(write.id, write.controller, positions));
}

} // namespace

RestorePlan PlanRestore(const ConfigBackup& backup, const ConfigSettings& controller,
                        const KeyPositionList& positions, bool forced) {
    RestorePlan plan;
    plan.problems = CheckBackup(backup);
    for (const SettingDifference& difference : CompareSettings(controller, backup.settings)) {
        // A setting the file lacks, or that the controller lacks, the check has named already.
        if (!difference.writable || difference.file.isUndefined() ||
            difference.controller.isUndefined())
            continue;
        if (difference.id == KeyPositionId && !forced) {
            if (const QString problem = KeyPositionProblem(difference, positions);
                !problem.isEmpty())
                plan.problems.append(problem);
        }
        plan.writes.push_back(difference);
    }
    if (!plan.problems.isEmpty())
        plan.writes.clear();
    return plan;
}

} // namespace zrt::cli
