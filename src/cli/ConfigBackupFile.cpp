#include "cli/ConfigBackupFile.h"

#include "cli/ConfigCatalog.h"
#include "platform/CheckedWrite.h"
#include "platform/SystemReason.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zrt::cli {

namespace {

// Written as "format" and compared on loading: with another text here, the backups that users
// already have would be refused.
constexpr char FormatName[] = "zrt-config-backup";

} // namespace

// The entries keep the order of backup.settings. An id the catalog does not know is marked as not
// writable. LoadBackup takes back just the id, the caption and the value; "writable" and "text"
// are there for whoever reads the file.
QByteArray BackupJson(const ConfigBackup& backup, const KeyPositionList& positions) {
    QJsonArray settings;
    for (const ConfigSetting& setting : backup.settings) {
        const SettingSpec* spec = FindSpec(setting.id);
        QJsonObject entry{{"id", setting.id},
                          {"caption", setting.caption},
                          {"value", setting.value},
                          {"writable", spec != nullptr && spec->Writable()}};
        // The window's item beside the number, for a person reading the file.
        if (setting.id == KeyPositionId)
            entry.insert("text", SettingText(setting.id, setting.value, positions));
        settings.append(entry);
    }
    const QJsonObject root{{"format", QString::fromLatin1(FormatName)},
                           {"formatVersion", backup.formatVersion},
                           {"model", backup.model},
                           {"version", backup.version},
                           {"productionDate", backup.productionDate},
                           {"saved", backup.saved},
                           {"settings", settings}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool SaveBackup(const QString& path, const ConfigBackup& backup, const KeyPositionList& positions,
                QString* error) {
    if (const auto failure = platform::ReplaceFile(path, BackupJson(backup, positions))) {
        *error = failure->Text();
        return false;
    }
    return true;
}

std::optional<ConfigBackup> LoadBackup(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 не може да се прочете: %2")
                     .arg(path, platform::ReadFailureReason(file));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QJsonObject root = document.object();
    if (parseError.error != QJsonParseError::NoError ||
        root.value("format").toString() != QString::fromLatin1(FormatName)) {
        *error =
            QStringLiteral("%1 не е резервно копие на настройките, направено от zrt config backup.")
                .arg(path);
        return std::nullopt;
    }
    ConfigBackup backup;
    backup.model = root.value("model").toString();
    backup.version = root.value("version").toString();
    backup.productionDate = root.value("productionDate").toString();
    backup.saved = root.value("saved").toString();
    backup.formatVersion = root.value("formatVersion").toInt(0);
    const QJsonValue list = root.value("settings");
    if (!list.isArray())
        backup.malformed.append(QStringLiteral("няма списък „settings“"));
    int position = 0;
    for (const QJsonValue& entry : list.toArray()) {
        ++position;
        const QJsonObject setting = entry.toObject();
        const QJsonValue id = setting.value("id");
        if (!entry.isObject() || !id.isString() || !setting.contains("value")) {
            backup.malformed.append(
                QStringLiteral("запис %1 от „settings“ няма „id“ и „value“").arg(position));
            continue;
        }
        backup.settings.push_back(
            {id.toString(), setting.value("caption").toString(), setting.value("value")});
    }
    return backup;
}

void UpgradeBackup(ConfigBackup& backup, const KeyPositionList& positions) {
    if (backup.formatVersion != 1 && backup.formatVersion != 2)
        return;
    for (ConfigSetting& setting : backup.settings) {
        if (setting.id != KeyPositionId || !setting.value.isDouble())
            continue;
        const int number = setting.value.toInt();
        if (backup.formatVersion == 1) {
            // The register value + 1, and 0 for a value outside the list.
            setting.value = number > 0 ? QJsonValue(number - 1) : QJsonValue(QJsonValue::Null);
        } else if (const std::optional<int> index = positions.IndexOf(number)) {
            setting.value = *index;
        } else {
            QStringList numbers;
            for (int i = 0; i < positions.Count(); ++i)
                numbers.append(QString::number(positions.Number(i)));
            backup.malformed.append(
                QStringLiteral("%1 (%2): %3 не е позиция от списъка на прозореца Параметри (%4)")
                    .arg(setting.id, FindSpec(setting.id)->caption,
                         setting.value.toVariant().toString(), numbers.join(QStringLiteral(", "))));
            setting.value = QJsonValue(QJsonValue::Null);
        }
    }
    backup.formatVersion = BackupFormatVersion;
}

} // namespace zrt::cli
