// The archive's tables, one numbered migration after another, and the step that brings an archive
// up to this program's version. The version lives in the archive itself (archive_schema), so an
// archive made today opens with a later program, which migrates it; a program meets an archive
// newer than itself by refusing it rather than guessing at its tables, and a database that holds
// tables of the archive's names but no archive_schema (another application's) is refused and
// left exactly as it was.
//
// A new table joins with a migration of its own, one more entry in Migrations() with the next
// version: its CREATE TABLE statements make it an archive table (ArchiveTables()), refused in a
// foreign database and granted by the roles of the server's administrator like the others.
#pragma once

#include "archive/ArchiveLocation.h"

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
// Every table the migrations create, archive_schema first.
QStringList ArchiveTables();

// The archive's version; 0 for an empty database. Nothing on failure, with `error` set.
std::optional<int> SchemaVersion(QSqlDatabase& db, QString* error);

// Refuses, and changes nothing in it, a database that is no archive of ours (tables of the
// archive's names without archive_schema) or an archive of a newer program. False with `error`.
bool CheckArchive(QSqlDatabase& db, QString* error);

// Runs the migrations the archive lacks and records its new version, all in one transaction that
// holds the write lock from its start (two programs opening a new archive at once: one creates
// it, the other waits and finds it made), so an interrupted or refused upgrade leaves the database
// as it was. False with `error` set.
bool MigrateArchive(QSqlDatabase& db, ArchiveKind kind, QString* error);

} // namespace zrt::archive
