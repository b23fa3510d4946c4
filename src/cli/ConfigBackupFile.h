// The backup file of zrt config: JSON, because every value keeps its type (a switch stays a
// switch, a time a number), the Bulgarian captions travel as UTF-8 without a code page question,
// and both tools and people read it; Qt Core writes and reads it without a parser of ours.
// It names the controller's model and version, the production date and the time of the backup.
#pragma once

#include "ConfigSettings.h"

#include <QString>

namespace zrt::cli {

struct ConfigBackup {
    QString model;
    QString version;
    QString productionDate;
    QString saved; // ISO date and time of the backup
    ConfigSettings settings;
};

QByteArray BackupJson(const ConfigBackup& backup);
// Written atomically: a failed save leaves an older file whole. False with `error`.
bool SaveBackup(const QString& path, const ConfigBackup& backup, QString* error);
// Nothing, with `error`, when the file cannot be read or is not a backup of zrt.
std::optional<ConfigBackup> LoadBackup(const QString& path, QString* error);

} // namespace zrt::cli
