// The archive's tables, one numbered migration after another, and the step that brings an archive
// up to this program's version. The version lives in the archive itself (archive_schema), so an
// archive made today opens with a later program, which migrates it; a program meets an archive
// newer than itself by refusing it rather than guessing at its tables.
#pragma once

#include "ArchiveLocation.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QSqlDatabase;

namespace zrt::archive {

struct Migration {
    int version = 0;
    QStringList sqlite;
    QStringList postgres;
};

const std::vector<Migration>& Migrations();
int LatestSchemaVersion();

// The archive's version; 0 for an empty database. Nothing on failure, with `error` set.
std::optional<int> SchemaVersion(QSqlDatabase& db, QString* error);

// Runs the migrations the archive lacks and records its new version, all in one transaction, so an
// interrupted upgrade leaves the archive as it was. False with `error` set.
bool MigrateArchive(QSqlDatabase& db, ArchiveKind kind, QString* error);

} // namespace zrt::archive
