#include "archive/ArchiveSchema.h"

#include "archive/ArchiveDriver.h"
#include "archive/FindingsStore.h"
#include "archive/FleetSchema.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zrt::archive {

namespace {

// Event times are text "YYYY-MM-DD HH:MM:SS" (the controller's clock has no time zone), compared
// and grouped as text: PostgreSQL's "C" collation keeps that a plain byte order in any locale.
const Migration FirstSchema{
    1,
    {
        QStringLiteral("CREATE TABLE sites (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)"),
        QStringLiteral(
            "CREATE TABLE controllers (id INTEGER PRIMARY KEY, site_id INTEGER NOT NULL "
            "REFERENCES sites (id), model TEXT NOT NULL, version TEXT NOT NULL, production_date "
            "TEXT NOT NULL, qc_mark INTEGER NOT NULL, UNIQUE (site_id, model, version, "
            "production_date, qc_mark))"),
        QStringLiteral(
            "CREATE TABLE events (id INTEGER PRIMARY KEY, controller_id INTEGER NOT NULL "
            "REFERENCES controllers (id), address INTEGER NOT NULL, stamp INTEGER NOT NULL, "
            "occurred_at TEXT, event_code INTEGER NOT NULL, key_number INTEGER NOT NULL, "
            "event_group TEXT NOT NULL, event_text TEXT NOT NULL, holder TEXT NOT NULL, "
            "holder_key TEXT NOT NULL, UNIQUE (controller_id, address, stamp, event_code, "
            "key_number))"),
    },
    {
        QStringLiteral("CREATE TABLE sites (id SERIAL PRIMARY KEY, name TEXT NOT NULL UNIQUE)"),
        QStringLiteral(
            "CREATE TABLE controllers (id SERIAL PRIMARY KEY, site_id INTEGER NOT NULL "
            "REFERENCES sites (id), model TEXT NOT NULL, version TEXT NOT NULL, production_date "
            "TEXT NOT NULL, qc_mark INTEGER NOT NULL, UNIQUE (site_id, model, version, "
            "production_date, qc_mark))"),
        QStringLiteral(
            "CREATE TABLE events (id BIGSERIAL PRIMARY KEY, controller_id INTEGER NOT NULL "
            "REFERENCES controllers (id), address INTEGER NOT NULL, stamp BIGINT NOT NULL, "
            "occurred_at TEXT COLLATE \"C\", event_code INTEGER NOT NULL, key_number INTEGER NOT "
            "NULL, event_group TEXT NOT NULL, event_text TEXT NOT NULL, holder TEXT NOT NULL, "
            "holder_key TEXT NOT NULL, UNIQUE (controller_id, address, stamp, event_code, "
            "key_number))"),
    }};

// The queries' indexes: a holder's or a key's events in a time range, a site's (its
// controllers') events in a range, and any range. The unique key above serves the duplicate test.
const QStringList QueryIndexes{
    QStringLiteral("CREATE INDEX events_by_holder ON events (holder_key, occurred_at)"),
    QStringLiteral("CREATE INDEX events_by_key ON events (key_number, occurred_at)"),
    QStringLiteral("CREATE INDEX events_by_controller ON events (controller_id, occurred_at)"),
    QStringLiteral("CREATE INDEX events_by_time ON events (occurred_at)"),
};

// In version order. A new table (or a new column) comes as one more migration with the next
// version, from a file of its own: `migrations.push_back(TheirMigration());` below.
std::vector<Migration> AllMigrations() {
    Migration first = FirstSchema;
    first.sqlite += QueryIndexes;
    first.postgres += QueryIndexes;
    std::vector<Migration> migrations{first, FindingsMigration(2), FleetMigration(3)};
    return migrations;
}

const QString SchemaTable = QStringLiteral("archive_schema");

// One number for the whole server: two programs that find the same database new take turns at
// creating it.
constexpr qint64 MigrationLockKey = 0x5A5254417263;

bool Exec(QSqlQuery& query, const QString& statement, QString* error) {
    if (query.exec(statement))
        return true;
    *error = FailureText(query);
    return false;
}

// The result of the rollback itself is not looked at, so the caller hears of the problem that led
// to it. Callers may pass *error as the problem; assigning a QString to itself leaves it
// unchanged.
bool Rollback(QSqlDatabase& db, const QString& problem, QString* error) {
    db.rollback();
    *error = problem;
    return false;
}

QString NewerArchive(int version) {
    return QStringLiteral("архивът е от по-нова версия на програмата (схема %1, тази програма "
                          "познава до %2): обновете програмата")
        .arg(version)
        .arg(LatestSchemaVersion());
}

// The write lock, and under it the version as it is now: whatever another program did before
// the lock was ours is seen.
bool LockForMigration(QSqlDatabase& db, ArchiveKind kind, QString* error) {
    if (!BeginWrite(db, kind, error))
        return false;
    if (kind == ArchiveKind::Sqlite)
        return true;
    QSqlQuery query(db);
    if (!Exec(query, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(MigrationLockKey),
              error))
        return Rollback(db, *error, error);
    return true;
}

// Tables of the archive's names in a database without archive_schema belong to someone else.
QStringList ArchiveTablesIn(const QStringList& present) {
    QStringList found;
    for (const QString& table : ArchiveTables()) {
        if (present.contains(table))
            found << table;
    }
    return found;
}

// The version of an archive whose tables are `present`; 0 without archive_schema.
std::optional<int> VersionIn(QSqlDatabase& db, const QStringList& present, QString* error) {
    if (!present.contains(SchemaTable))
        return 0;
    QSqlQuery query(db);
    if (!Exec(query, QStringLiteral("SELECT version FROM archive_schema WHERE id = 1"), error))
        return std::nullopt;
    const int version = query.next() ? query.value(0).toInt() : 0;
    query.finish();
    return version;
}

bool CreateSchemaTable(QSqlQuery& query, QString* error) {
    return Exec(query,
                QStringLiteral("CREATE TABLE archive_schema (id INTEGER PRIMARY KEY CHECK (id = "
                               "1), version INTEGER NOT NULL)"),
                error) &&
           Exec(query, QStringLiteral("INSERT INTO archive_schema (id, version) VALUES (1, 0)"),
                error);
}

// The archive's version after the checks of CheckArchive.
std::optional<int> CheckedVersion(QSqlDatabase& db, QString* error) {
    // One look at the tables: another program may create the archive between two looks, and
    // only one look shows its tables and archive_schema together or neither.
    const QStringList present = db.tables();
    std::optional<int> version = VersionIn(db, present, error);
    if (!version)
        return std::nullopt;
    if (*version > LatestSchemaVersion()) {
        *error = NewerArchive(*version);
        return std::nullopt;
    }
    if (*version == 0) {
        if (const QStringList foreign = ArchiveTablesIn(present); !foreign.isEmpty()) {
            *error = QStringLiteral("базата данни вече съдържа таблици на друго приложение (%1), "
                                    "а не архив на събитията; архивът не промени нищо в нея: "
                                    "посочете друга база данни")
                         .arg(foreign.join(QStringLiteral(", ")));
            return std::nullopt;
        }
    }
    return version;
}

} // namespace

// Built on the first call and kept for the rest of the run, so the reference stays valid.
const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> migrations = AllMigrations();
    return migrations;
}

int LatestSchemaVersion() {
    // Relies on the list being in ascending order of version, as does the loop in MigrateArchive.
    // A new migration belongs at the end with a higher number.
    return Migrations().back().version;
}

QStringList ArchiveTables() {
    static const QRegularExpression created(
        QStringLiteral("^CREATE TABLE (?:IF NOT EXISTS )?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables{SchemaTable};
    for (const Migration& migration : Migrations()) {
        for (const QString& statement : migration.postgres) {
            const QRegularExpressionMatch match = created.match(statement);
            if (match.hasMatch() && !tables.contains(match.captured(1)))
                tables << match.captured(1);
        }
    }
    return tables;
}

std::optional<int> SchemaVersion(QSqlDatabase& db, QString* error) {
    return VersionIn(db, db.tables(), error);
}

bool CheckArchive(QSqlDatabase& db, QString* error) {
    return CheckedVersion(db, error).has_value();
}

bool MigrateArchive(QSqlDatabase& db, ArchiveKind kind, QString* error) {
    std::optional<int> version = CheckedVersion(db, error);
    if (!version)
        return false;
    if (*version == LatestSchemaVersion())
        return true;
    if (!LockForMigration(db, kind, error))
        return false;
    // Another program may have made the archive, or something else, before the lock was ours.
    version = CheckedVersion(db, error);
    if (!version)
        return Rollback(db, *error, error);
    QSqlQuery query(db);
    if (*version == 0 && !CreateSchemaTable(query, error))
        return Rollback(db, *error, error);
    for (const Migration& migration : Migrations()) {
        if (migration.version <= *version)
            continue;
        for (const QString& statement :
             kind == ArchiveKind::Sqlite ? migration.sqlite : migration.postgres) {
            if (!Exec(query, statement, error))
                return Rollback(db, *error, error);
        }
        query.prepare(QStringLiteral("UPDATE archive_schema SET version = ? WHERE id = 1"));
        query.addBindValue(migration.version);
        if (!query.exec())
            return Rollback(db, FailureText(query), error);
    }
    // SQLite commits nothing while a statement is still open.
    query.finish();
    if (!CommitWrite(db, error))
        return Rollback(db, *error, error);
    return true;
}

} // namespace zrt::archive
