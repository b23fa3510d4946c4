/*
 * Carries out zrt config: saves a controller's settings to a file, compares them with a file, or
 * writes a file back. RunConfig checks the arguments and loads the file before it opens the
 * session, so an unreadable file costs no exchange with the controller. It then passes one
 * ControllerConfig to Backup, Diff or Restore, which read the controller through it; Restore reads
 * it again after writing. Results go out as JSON or as text according to context.json, and the
 * exit status tells a script how it ended.
 */
#include "cli/Commands.h"

#include "cli/ConfigBackupFile.h"
#include "cli/ConfigCatalog.h"
#include "cli/ControllerConfig.h"
#include "cli/ControllerSession.h"
#include "cli/MachineTime.h"
#include "cli/RestorePlan.h"
#include "platform/CountPhrase.h"

#include <QDateTime>
#include <QJsonArray>

namespace zrt::cli {

namespace {

QJsonArray DifferencesJson(const std::vector<SettingDifference>& differences,
                           const KeyPositionList& positions) {
    QJsonArray list;
    for (const SettingDifference& difference : differences) {
        QJsonObject entry{{"id", difference.id},
                          {"caption", difference.caption},
                          {"writable", difference.writable}};
        // A side that lacks the setting has no value: null, as JSON has no "missing" value.
        entry.insert("controller",
                     difference.controller.isUndefined() ? QJsonValue() : difference.controller);
        // Inserting an undefined value would drop the key from the object, so null keeps the same
        // keys in each entry.
        entry.insert("file", difference.file.isUndefined() ? QJsonValue() : difference.file);
        entry.insert("controllerText",
                     SettingText(difference.id, difference.controller, positions));
        entry.insert("fileText", SettingText(difference.id, difference.file, positions));
        list.append(entry);
    }
    return list;
}

void PrintDifferences(const CommandContext& context,
                      const std::vector<SettingDifference>& differences,
                      const KeyPositionList& positions) {
    for (const SettingDifference& difference : differences)
        context.Print(difference.caption + QStringLiteral(": контролер ") +
                      SettingText(difference.id, difference.controller, positions) +
                      QStringLiteral(", файл ") +
                      SettingText(difference.id, difference.file, positions));
}

// The planned writes that the controller, read again, does not hold.
std::vector<SettingDifference> NotTaken(const std::vector<SettingDifference>& writes,
                                        const ConfigSettings& after) {
    std::vector<SettingDifference> notTaken;
    for (const SettingDifference& write : writes) {
        // The new reading is held against write.file, the value asked for; write.controller is the
        // reading from before the write. If 30 was asked for and 25 is read back, the entry gets
        // 25 as its controller side and 30 as its file side, ready for the same printing as a
        // diff.
        const ConfigSetting* held = FindSetting(after, write.id);
        if (held == nullptr || held->value != write.file)
            notTaken.push_back({write.id, write.caption,
                                held != nullptr ? held->value : QJsonValue(QJsonValue::Undefined),
                                write.file, write.writable});
    }
    return notTaken;
}

ExitStatus Backup(const CommandContext& context, ControllerSession& session,
                  ControllerConfig& config, const QString& path) {
    ConfigBackup backup;
    backup.model = session.Model().model;
    backup.version = session.Model().version;
    backup.productionDate = session.Date().date;
    backup.saved = IsoWithOffset(QDateTime::currentDateTime());
    QString error;
    // All settings are in memory before SaveBackup is called, so a failed read returns without
    // touching a file already at that path.
    if (const ExitStatus status = config.Read(&backup.settings, &error); status != ExitOk)
        return context.Fail(status, error);
    if (!SaveBackup(path, backup, config.KeyPositions(), &error))
        return context.Fail(ExitFileError, error);
    if (context.json)
        context.PrintJson(QJsonObject{{"file", path},
                                      {"model", backup.model},
                                      {"version", backup.version},
                                      {"settings", static_cast<int>(backup.settings.size())}});
    else
        context.Print(
            QStringLiteral("Записани в %1: %2 на %3-%4.")
                .arg(path,
                     platform::CountPhrase(backup.settings.size(), platform::counted::Settings),
                     backup.model, backup.version));
    return ExitOk;
}

ExitStatus Diff(const CommandContext& context, ControllerConfig& config,
                const ConfigBackup& saved) {
    ConfigSettings current;
    QString error;
    if (const ExitStatus status = config.Read(&current, &error); status != ExitOk)
        return context.Fail(status, error);
    // The controller's list goes first: CompareSettings fills the controller side from its first
    // argument and takes the order from it.
    const std::vector<SettingDifference> differences = CompareSettings(current, saved.settings);
    if (context.json)
        context.PrintJson(
            QJsonObject{{"equal", differences.empty()},
                        {"differences", DifferencesJson(differences, config.KeyPositions())}});
    else
        PrintDifferences(context, differences, config.KeyPositions());
    // A difference is a result and not an error, so it returns its own status without
    // context.Fail; a script can tell it from a failed read.
    return differences.empty() ? ExitOk : ExitDiffers;
}

// An error of several lines (what a cut write did and did not write), each told as zrt tells one.
ExitStatus FailLines(const CommandContext& context, ExitStatus status, const QString& error) {
    // All lines but the last go out as warnings and the last one through Fail, which supplies the
    // status. Three lines make two warnings and one failure; a single line makes just the failure.
    // Splitting an empty text still yields one element, so there is a last line to take.
    const QStringList lines = error.split(u'\n');
    for (qsizetype line = 0; line + 1 < lines.size(); ++line)
        context.Warn(lines.at(line));
    return context.Fail(status, lines.constLast());
}

// Every problem of the file on its own line, then what it means: nothing was written.
ExitStatus RefuseBackup(const CommandContext& context, const QString& path,
                        const QStringList& problems) {
    for (const QString& problem : problems)
        context.Warn(path + QStringLiteral(": ") + problem);
    const QString count = platform::CountPhrase(problems.size(), platform::counted::Errors);
    return context.Fail(
        ExitFileError,
        QStringLiteral("Нищо не е записано: %1 в %2 (вижте по-горе).").arg(count, path));
}

// Nothing is written until the model matches or --force is given, the current settings have been
// read and the plan reports no problems. A dry run stops only after these checks, so it meets the
// same refusals as a real restore. The order matters: the plan needs the current reading, and
// Write works on top of what that reading left in the chains.
ExitStatus Restore(const CommandContext& context, ControllerSession& session,
                   ControllerConfig& config, const ConfigBackup& saved, const QString& path) {
    const QString controllerModel = session.ModelCode();
    // Model and version are joined with a hyphen for the comparison with ModelCode, so a file that
    // differs in the version alone is refused too.
    const QString fileModel = saved.model + u'-' + saved.version;
    if (controllerModel != fileModel && !context.parser.isSet("force"))
        return context.Fail(ExitWriteFailed,
                            QStringLiteral("Файлът е за %1, а контролерът е %2: нищо не е "
                                           "записано (--force записва въпреки това).")
                                .arg(fileModel, controllerModel));

    ConfigSettings current;
    QString error;
    if (const ExitStatus status = config.Read(&current, &error); status != ExitOk)
        return context.Fail(status, error);
    const KeyPositionList& positions = config.KeyPositions();
    // The same --force has a second effect here: it also lets through a key position that the
    // model's list lacks.
    const RestorePlan plan = PlanRestore(saved, current, positions, context.parser.isSet("force"));
    if (!plan.problems.empty())
        return RefuseBackup(context, path, plan.problems);
    if (context.parser.isSet("dry-run")) {
        if (context.json) {
            context.PrintJson(
                QJsonObject{{"dryRun", true}, {"writes", DifferencesJson(plan.writes, positions)}});
            return ExitOk;
        }
        // The controller's present value stands left of the arrow and the file's right of it: a
        // time going from 25 to 30 shows as 25 -> 30.
        for (const SettingDifference& write : plan.writes)
            context.Print(write.caption + QStringLiteral(": ") +
                          SettingText(write.id, write.controller, positions) +
                          QStringLiteral(" -> ") + SettingText(write.id, write.file, positions));
        context.Print(
            plan.writes.empty()
                ? QStringLiteral("Контролерът вече има настройките от файла: нищо за "
                                 "записване.")
                : QStringLiteral("Възстановяването би записало %1; нищо не е "
                                 "записано (--dry-run).")
                      .arg(platform::CountPhrase(plan.writes.size(), platform::counted::Settings)));
        return ExitOk;
    }
    // An empty plan comes through here as well: after the reading neither chain stands at Changed,
    // so Write starts none of them and returns ExitOk.
    if (const ExitStatus status = config.Write(plan.writes, &error); status != ExitOk)
        return FailLines(context, status, error);
    ConfigSettings after;
    // Write has only reported that its chains ended as written; this reading shows what the
    // controller now holds. If it fails, the settings may already be in the controller, which is
    // why the message says that the check after the write failed and not the write.
    if (const ExitStatus status = config.Read(&after, &error); status != ExitOk)
        return context.Fail(status, QStringLiteral("Проверката след записа: ") + error);
    const std::vector<SettingDifference> notTaken = NotTaken(plan.writes, after);
    // Printed before the failure below is reported, so a script gets the list of settings not
    // taken together with the failing status.
    if (context.json)
        context.PrintJson(QJsonObject{{"restored", notTaken.empty()},
                                      {"notTaken", DifferencesJson(notTaken, positions)}});
    if (!notTaken.empty()) {
        if (!context.json)
            PrintDifferences(context, notTaken, positions);
        return context.Fail(
            ExitWriteFailed,
            QStringLiteral("Контролерът не прие %1.")
                .arg(platform::CountPhrase(notTaken.size(), platform::counted::Settings)));
    }
    if (!context.json)
        context.Print(QStringLiteral("Настройките от файла са в контролера."));
    return ExitOk;
}

} // namespace

// Only Restore looks at these two; RunConfig passes backup and diff on without asking for them.
QList<QCommandLineOption> ConfigOptions() {
    return {
        {"dry-run", QStringLiteral("restore: проверява резервното копие и показва какво би се "
                                   "записало, без да записва.")},
        {"force",
         QStringLiteral("restore: записва и копие от друг модел или версия, както и позиция "
                        "на ключовете, която моделът не познава.")},
    };
}

ExitStatus RunConfig(const CommandContext& context) {
    const QStringList arguments = context.parser.positionalArguments();
    // The command's own name is argument 0, so a full line such as config, diff, FILE has three.
    // value(1) gives an empty string when the action is missing, where at(1) would go out of range
    // before the size is checked.
    const QString action = arguments.value(1);
    if (arguments.size() != 3 ||
        (action != QStringLiteral("backup") && action != QStringLiteral("diff") &&
         action != QStringLiteral("restore")))
        return context.Fail(ExitBadCommandLine,
                            QStringLiteral("Употреба: zrt config backup|diff|restore ФАЙЛ (zrt "
                                           "config --help)."));
    const QString path = arguments.at(2);
    std::optional<ConfigBackup> saved;
    if (action != QStringLiteral("backup")) {
        QString error;
        saved = LoadBackup(path, &error);
        if (!saved)
            return context.Fail(ExitFileError, error);
    }
    ControllerSession session;
    if (const ExitStatus status = context.OpenSession(session); status != ExitOk)
        return status;
    // Built only once the session is open, because the constructor takes the key positions and
    // used keys from the session's active settings.
    ControllerConfig config(session);
    if (action == QStringLiteral("backup"))
        return Backup(context, session, config, path);
    // The file was loaded before the controller was known, and the upgrade needs the key positions
    // of the connected model, so it waits until here. saved holds a value at this point: backup
    // has returned above, and so has a failed load.
    UpgradeBackup(*saved, config.KeyPositions());
    if (action == QStringLiteral("diff"))
        return Diff(context, config, *saved);
    return Restore(context, session, config, *saved, path);
}

} // namespace zrt::cli
