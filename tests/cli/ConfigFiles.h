// What the tests of zrt config share: backups made from zrt-sim, read, edited and written back,
// and the registers of a simulator's dump.
#pragma once

#include "ZrtRun.h"
#include "cli/ExitStatus.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace zrt::cli {

// The register lines of a --dump-registers file ("RR VV"), without the running clock.
inline QStringList Registers(const QString& dump) {
    QFile file(dump);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << dump.toStdString();
    QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.indexOf(u' ') != 2; });
    return lines;
}

inline QJsonObject ReadJson(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline void WriteJson(const QString& path, const QJsonObject& object) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(object).toJson());
}

// The backup's settings with `edit` applied to each entry (return false to drop it).
template <typename Edit> void EditSettings(QJsonObject& backup, Edit edit) {
    QJsonArray settings;
    for (const QJsonValue& value : backup.value("settings").toArray()) {
        QJsonObject setting = value.toObject();
        if (edit(setting))
            settings.append(setting);
    }
    backup.insert("settings", settings);
}

// An edit of a backup that sets setting `id` to `value`.
inline std::function<void(QJsonObject&)> SetValue(const QString& id, const QJsonValue& value) {
    return [id, value](QJsonObject& backup) {
        EditSettings(backup, [&](QJsonObject& setting) {
            if (setting.value("id").toString() == id)
                setting.insert("value", value);
            return true;
        });
    };
}

inline QString MakeBackup(const QTemporaryDir& folder, const QStringList& simArguments = {}) {
    const QString backup = folder.filePath("backup.json");
    Simulator original(simArguments);
    const ZrtRun run = Zrt({"config", "--port", original.Port(), "backup", backup});
    EXPECT_EQ(run.status, ExitOk) << run.err.toStdString();
    return backup;
}

} // namespace zrt::cli
