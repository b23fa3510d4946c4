#include "Commands.h"

#include "ConfigBackupFile.h"
#include "ControllerConfig.h"
#include "ControllerSession.h"

#include <QDateTime>
#include <QJsonArray>

namespace zrt::cli {

namespace {

QJsonArray DifferencesJson(const std::vector<SettingDifference>& differences) {
    QJsonArray list;
    for (const SettingDifference& difference : differences)
        list.append(QJsonObject{{"caption", difference.caption},
                                {"controller", difference.controller},
                                {"file", difference.file},
                                {"writable", difference.writable}});
    return list;
}

void PrintDifferences(const CommandContext& context,
                      const std::vector<SettingDifference>& differences) {
    for (const SettingDifference& difference : differences)
        context.Print(
            difference.caption + QStringLiteral(": контролер ") +
            (difference.controller.isEmpty() ? QStringLiteral("-") : difference.controller) +
            QStringLiteral(", файл ") +
            (difference.file.isEmpty() ? QStringLiteral("-") : difference.file));
}

std::vector<SettingDifference> WritableOnly(std::vector<SettingDifference> differences) {
    std::erase_if(differences, [](const SettingDifference& d) { return !d.writable; });
    return differences;
}

ExitStatus Backup(const CommandContext& context, ControllerSession& session,
                  ControllerConfig& config, const QString& path) {
    ConfigBackup backup{session.Model().model,
                        session.Model().version,
                        session.Date().date,
                        QDateTime::currentDateTime().toString(Qt::ISODate),
                        {}};
    QString error;
    if (const ExitStatus status = config.Read(&backup.settings, &error); status != ExitOk)
        return context.Fail(status, error);
    if (!SaveBackup(path, backup, &error))
        return context.Fail(ExitFileError, error);
    if (context.json)
        context.PrintJson(QJsonObject{{"file", path},
                                      {"model", backup.model},
                                      {"version", backup.version},
                                      {"settings", static_cast<int>(backup.settings.size())}});
    else
        context.Print(QStringLiteral("%1 настройки на %2-%3 са записани в %4")
                          .arg(backup.settings.size())
                          .arg(backup.model, backup.version, path));
    return ExitOk;
}

ExitStatus Diff(const CommandContext& context, ControllerConfig& config,
                const ConfigBackup& saved) {
    ConfigSettings current;
    QString error;
    if (const ExitStatus status = config.Read(&current, &error); status != ExitOk)
        return context.Fail(status, error);
    const std::vector<SettingDifference> differences = CompareSettings(current, saved.settings);
    if (context.json)
        context.PrintJson(QJsonObject{{"equal", differences.empty()},
                                      {"differences", DifferencesJson(differences)}});
    else
        PrintDifferences(context, differences);
    return differences.empty() ? ExitOk : ExitDiffers;
}

ExitStatus Restore(const CommandContext& context, ControllerSession& session,
                   ControllerConfig& config, const ConfigBackup& saved) {
    const QString controllerModel = session.Model().model + u'-' + session.Model().version;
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
    if (const ExitStatus status = config.Write(saved.settings, current, &error); status != ExitOk)
        return context.Fail(status, error);
    ConfigSettings after;
    if (const ExitStatus status = config.Read(&after, &error); status != ExitOk)
        return context.Fail(status, QStringLiteral("Проверката след записа: ") + error);
    const std::vector<SettingDifference> notTaken =
        WritableOnly(CompareSettings(after, saved.settings));
    if (context.json)
        context.PrintJson(
            QJsonObject{{"restored", notTaken.empty()}, {"notTaken", DifferencesJson(notTaken)}});
    if (!notTaken.empty()) {
        if (!context.json)
            PrintDifferences(context, notTaken);
        return context.Fail(
            ExitWriteFailed,
            QStringLiteral("%1 настройки не се приеха от контролера.").arg(notTaken.size()));
    }
    if (!context.json)
        context.Print(QStringLiteral("Настройките от файла са в контролера."));
    return ExitOk;
}

} // namespace

void AddConfigOptions(QCommandLineParser& parser) {
    parser.addPositionalArgument("action", "backup, diff or restore.");
    parser.addPositionalArgument("file", "The backup file (JSON).");
    parser.addOption({"force", "restore: write a file made for another model or version."});
}

ExitStatus RunConfig(const CommandContext& context) {
    const QStringList arguments = context.parser.positionalArguments();
    const QString action = arguments.value(1);
    if (arguments.size() != 3 ||
        (action != QStringLiteral("backup") && action != QStringLiteral("diff") &&
         action != QStringLiteral("restore")))
        return context.Fail(ExitBadCommandLine,
                            QStringLiteral("usage: zrt config --port P backup|diff|restore FILE"));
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
    ControllerConfig config(session);
    if (action == QStringLiteral("backup"))
        return Backup(context, session, config, path);
    if (action == QStringLiteral("diff"))
        return Diff(context, config, *saved);
    return Restore(context, session, config, *saved);
}

} // namespace zrt::cli
