/*
 * Works out and applies the rights of two group roles on a PostgreSQL archive. RolesPlan reads the
 * catalog and returns the statements as text, and RunRolesPlan executes such a list in order, so a
 * plan can be looked at before it runs. The order matters: roles come before the grants that name
 * them, and each REVOKE before the grants on the same objects.
 */
#include "archive/ArchiveRoles.h"

#include "archive/ArchiveSchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zrt::archive {

namespace {

// A name from the server's catalog as an SQL identifier: in double quotes, its own doubled.
QString Identifier(QString name) {
    // A table named a"b becomes "a""b", so a quote inside a name cannot end the identifier.
    name.replace(u'"', QStringLiteral("\"\""));
    return u'"' + name + u'"';
}

// PostgreSQL has no CREATE ROLE IF NOT EXISTS, hence the DO block. Roles belong to the whole
// server, so one may exist already from another database.
QString CreateRoleIfMissing(const char* role) {
    // A role name of ours, a fixed word: safe inside the literal and the identifier alike.
    return QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') "
                          "THEN CREATE ROLE %1 NOLOGIN; END IF; END $$")
        .arg(QLatin1String(role));
}

// Nothing returned means the statement failed and error is set; a result without rows gives an
// empty string instead. An invalid value means there is no placeholder to bind.
std::optional<QString> Single(QSqlQuery& query, const QString& text, const QVariant& value,
                              QString* error) {
    query.prepare(text);
    if (value.isValid())
        query.addBindValue(value);
    if (!query.exec()) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

std::optional<QStringList> RolesPlan(QSqlDatabase& db, QString* error) {
    QSqlQuery query(db);
    const auto database =
        Single(query, QStringLiteral("SELECT current_database()"), QVariant(), error);
    // Asked only when the first query succeeded, so its error text is kept and one test of schema
    // covers both.
    const auto schema =
        database ? Single(query, QStringLiteral("SELECT current_schema()"), QVariant(), error)
                 : std::nullopt;
    if (!schema)
        return std::nullopt;
    const QStringList present = db.tables();
    QStringList tables;
    QStringList records; // every table but the version, which only the administrator moves
    QStringList sequences;
    // Tables not in the database are skipped, because a GRANT naming a missing table would fail
    // and undo the whole plan.
    for (const QString& table : ArchiveTables()) {
        if (!present.contains(table))
            continue;
        tables << Identifier(table);
        if (table != QStringLiteral("archive_schema"))
            records << Identifier(table);
        // The sequences behind the table's SERIAL columns: an INSERT takes its next number.
        query.prepare(QStringLiteral(
            "SELECT s.relname FROM pg_class s JOIN pg_depend d ON d.objid = s.oid AND "
            "d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_class'::regclass JOIN "
            "pg_class t ON t.oid = d.refobjid WHERE s.relkind = 'S' AND t.relname = ? AND "
            "t.relnamespace = current_schema()::regnamespace ORDER BY s.relname"));
        query.addBindValue(table);
        if (!query.exec()) {
            *error = query.lastError().text();
            return std::nullopt;
        }
        while (query.next())
            sequences << Identifier(query.value(0).toString());
    }
    // Also true when archive_schema is the only table found. Past this point neither list of
    // tables is empty, so the statements below have names to join.
    if (records.isEmpty()) {
        *error = QStringLiteral("базата данни няма таблици на архива");
        return std::nullopt;
    }
    const QString site = QLatin1String(SiteRoleName);
    const QString both = site + QStringLiteral(", ") + QLatin1String(OfficeRoleName);
    QStringList plan{
        CreateRoleIfMissing(SiteRoleName), CreateRoleIfMissing(OfficeRoleName),
        QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(Identifier(*database), both),
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(Identifier(*schema), both),
        // Whatever either role held before: the rights below are the whole of it.
        QStringLiteral("REVOKE ALL ON TABLE %1 FROM %2").arg(tables.join(", "), both),
        QStringLiteral("GRANT SELECT ON TABLE %1 TO %2").arg(tables.join(", "), both),
        QStringLiteral("GRANT INSERT ON TABLE %1 TO %2").arg(records.join(", "), site)};
    // An empty name list would be a syntax error. USAGE lets the site role draw the next number
    // but not reset the sequence, and the office role inserts nothing, so it gets none.
    if (!sequences.isEmpty())
        plan << QStringLiteral("REVOKE ALL ON SEQUENCE %1 FROM %2").arg(sequences.join(", "), both)
             << QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO %2").arg(sequences.join(", "), site);
    return plan;
}

// PostgreSQL runs CREATE ROLE, GRANT and REVOKE inside transactions, so a rollback takes back the
// roles as well as the rights.
bool RunRolesPlan(QSqlDatabase& db, const QStringList& plan, QString* error) {
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    {
        // The inner block ends the query's life before the commit.
        QSqlQuery query(db);
        for (const QString& statement : plan) {
            if (!query.exec(statement)) {
                *error = query.lastError().text();
                // The error text is copied before this, since finishing a query can clear it.
                query.finish();
                db.rollback();
                return false;
            }
        }
    }
    if (db.commit())
        return true;
    *error = db.lastError().text();
    // Comes after the copy of lastError, which a rollback could replace with its own.
    db.rollback();
    return false;
}

} // namespace zrt::archive
