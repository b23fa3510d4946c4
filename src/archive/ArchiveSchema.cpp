#include "ArchiveSchema.h"

#include "FindingsStore.h"
#include "FleetSchema.h"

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

std::vector<Migration> AllMigrations() {
    Migration first = FirstSchema;
    first.sqlite += QueryIndexes;
    first.postgres += QueryIndexes;
    return {first, FindingsMigration(2), FleetMigration(3)};
}

bool Exec(QSqlQuery& query, const QString& statement, QString* error) {
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    return false;
}

bool Rollback(QSqlDatabase& db, const QString& problem, QString* error) {
    db.rollback();
    *error = problem;
    return false;
}

} // namespace

const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> migrations = AllMigrations();
    return migrations;
}

int LatestSchemaVersion() {
    return Migrations().back().version;
}

std::optional<int> SchemaVersion(QSqlDatabase& db, QString* error) {
    if (!db.tables().contains(QStringLiteral("archive_schema")))
        return 0;
    QSqlQuery query(db);
    if (!Exec(query, QStringLiteral("SELECT version FROM archive_schema WHERE id = 1"), error))
        return std::nullopt;
    const int version = query.next() ? query.value(0).toInt() : 0;
    query.finish();
    return version;
}

bool MigrateArchive(QSqlDatabase& db, ArchiveKind kind, QString* error) {
    std::optional<int> version = SchemaVersion(db, error);
    if (!version)
        return false;
    if (*version == LatestSchemaVersion())
        return true;
    QSqlQuery query(db);
    if (*version == 0 &&
        (!Exec(query,
               QStringLiteral("CREATE TABLE IF NOT EXISTS archive_schema (id INTEGER PRIMARY KEY "
                              "CHECK (id = 1), version INTEGER NOT NULL)"),
               error) ||
         !Exec(query,
               QStringLiteral("INSERT INTO archive_schema (id, version) VALUES (1, 0) ON CONFLICT "
                              "DO NOTHING"),
               error)))
        return false;
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    // Taking the write lock first and reading the version under it: two programs opening a new
    // shared archive at once migrate it once.
    if (!Exec(query, QStringLiteral("UPDATE archive_schema SET version = version WHERE id = 1"),
              error))
        return Rollback(db, *error, error);
    if (!Exec(query, QStringLiteral("SELECT version FROM archive_schema WHERE id = 1"), error))
        return Rollback(db, *error, error);
    version = query.next() ? query.value(0).toInt() : 0;
    // SQLite commits nothing while a statement is still open.
    query.finish();
    if (*version > LatestSchemaVersion())
        return Rollback(db,
                        QStringLiteral("архивът е от по-нова версия на програмата (схема %1, "
                                       "тази програма познава до %2): обновете програмата")
                            .arg(*version)
                            .arg(LatestSchemaVersion()),
                        error);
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
            return Rollback(db, query.lastError().text(), error);
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

} // namespace zrt::archive
