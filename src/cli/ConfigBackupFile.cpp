#include "ConfigBackupFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace zrt::cli {

namespace {

constexpr char FormatName[] = "zrt-config-backup";
constexpr int FormatVersion = 1;

} // namespace

QByteArray BackupJson(const ConfigBackup& backup) {
    QJsonArray settings;
    for (const ConfigSetting& setting : backup.settings)
        settings.append(QJsonObject{{"id", setting.id},
                                    {"caption", setting.caption},
                                    {"value", setting.value},
                                    {"writable", setting.writable}});
    const QJsonObject root{{"format", QString::fromLatin1(FormatName)},
                           {"formatVersion", FormatVersion},
                           {"model", backup.model},
                           {"version", backup.version},
                           {"productionDate", backup.productionDate},
                           {"saved", backup.saved},
                           {"settings", settings}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool SaveBackup(const QString& path, const ConfigBackup& backup, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1 не може да се запише: %2").arg(path, file.errorString());
        return false;
    }
    file.write(BackupJson(backup));
    if (!file.commit()) {
        *error = QStringLiteral("%1 не може да се запише: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

std::optional<ConfigBackup> LoadBackup(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 не може да се прочете: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QJsonObject root = document.object();
    if (parseError.error != QJsonParseError::NoError ||
        root.value("format").toString() != QString::fromLatin1(FormatName)) {
        *error = QStringLiteral("%1 не е архив на настройките, направен от zrt config backup.")
                     .arg(path);
        return std::nullopt;
    }
    ConfigBackup backup{root.value("model").toString(),
                        root.value("version").toString(),
                        root.value("productionDate").toString(),
                        root.value("saved").toString(),
                        {}};
    for (const QJsonValue& entry : root.value("settings").toArray()) {
        const QJsonObject setting = entry.toObject();
        backup.settings.push_back({setting.value("id").toString(),
                                   setting.value("caption").toString(), setting.value("value"),
                                   setting.value("writable").toBool(true)});
    }
    return backup;
}

} // namespace zrt::cli
