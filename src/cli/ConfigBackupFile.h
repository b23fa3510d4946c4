// The backup file of zrt config: JSON, because every value keeps its type (a switch stays a
// switch, a time a number), the Bulgarian captions travel as UTF-8 without a code page question,
// and both tools and people read it; Qt Core writes and reads it without a parser of ours.
// It names the controller's model and version, the production date and the time of the backup.
// Format 3 keeps the key position as register 01 holds it, so that a position the models database
// does not know goes back to the controller as it was; format 2 called it by the number the
// parameters window shows (null for a position the list lacks, which a restore keeps), format 1
// (the first zrt) by its register value + 1. The reader turns both into register values.
// Functions 21 to 23 are kept as read and marked not writable: they are service requests too.
#pragma once

#include "cli/ConfigSettings.h"

#include <QString>
#include <QStringList>

namespace zrt::cli {

inline constexpr int BackupFormatVersion = 3;

struct ConfigBackup {
    QString model;
    QString version;
    QString productionDate;
    QString saved; // ISO date and time of the backup
    ConfigSettings settings;
    int formatVersion = BackupFormatVersion;
    // What the file holds that is no setting at all (an entry that is not an object, has no id).
    QStringList malformed;
};

QByteArray BackupJson(const ConfigBackup& backup, const KeyPositionList& positions);
// Written atomically: a failed save leaves an older file whole. False with `error`.
bool SaveBackup(const QString& path, const ConfigBackup& backup, const KeyPositionList& positions,
                QString* error);
// Nothing, with `error`, when the file cannot be read or is not a backup of zrt. The values are
// as the file has them: CheckBackup says what is wrong with them.
std::optional<ConfigBackup> LoadBackup(const QString& path, QString* error);
// An older backup's key position as the register value of `positions`; a number the list lacks
// is a problem of the file.
void UpgradeBackup(ConfigBackup& backup, const KeyPositionList& positions);

} // namespace zrt::cli
