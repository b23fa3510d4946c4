/*
 * Evens out the differences between PostgreSQL and SQLite connections: their settings, the start
 * and end of a write, and the wording of failures. PrepareConnection and UseWriteAheadLog belong
 * outside a transaction, since SQLite ignores the foreign key switch inside one and refuses to
 * change to WAL there. BeginWrite and CommitWrite then enclose a write. A step that fails returns
 * false and puts a text for the user in `error`, which must not be null; FailureText picks that
 * text by looking at the driver.
 */
#include "archive/ArchiveDriver.h"

#include "platform/SystemReason.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <cerrno>
#include <sqlite3.h>

namespace zrt::archive {

namespace {

// Null means "not SQLite" to the callers here. The type name is compared before the cast because
// constData() is untyped, and another driver's handle would be read as the wrong pointer.
sqlite3* SqliteHandle(const QSqlDriver* driver) {
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// The low byte of an SQLite code is its primary code, so extended codes count as well:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF = 5, which is SQLITE_BUSY.
bool Busy(const QSqlError& error) {
    const int code = error.nativeErrorCode().toInt() & 0xFF;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Switching a new file to WAL reads its header and then writes it, and SQLite gives up such a
// read-to-write step at once when another connection holds a lock (waiting could deadlock), so
// the busy timeout does not cover it. Both programs step back and try again, after a pause of a
// random length so that one of them goes first.
bool SwitchToWal(QSqlDatabase& db, QString* error) {
    QSqlQuery query(db);
    // One deadline spans all the attempts. It is checked only after a failure, so the switch is
    // tried at least once.
    const QDeadlineTimer deadline(SqliteBusyTimeoutMs);
    while (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))) {
        const QSqlError failure = query.lastError();
        if (!Busy(failure) || deadline.hasExpired()) {
            *error = FailureText(query.driver(), failure);
            return false;
        }
        // The upper bound is excluded, so the pause is 5 to 29 ms.
        QThread::msleep(QRandomGenerator::global()->bounded(5, 30));
    }
    return true;
}

struct Hint {
    const char* driverText;
    const char* advice;
};

// The drivers' words for the causes a user can mend, and ours for them; the driver's text
// stays after ours for whoever looks after the server.
const Hint OpenHints[] = {
    {"certificate verify failed",
     "сертификатът на сървъра не е издаден от коренния сертификат (sslrootcert): посочете "
     "сертификата на издателя на сървъра"},
    {"does not match host name",
     "сертификатът на сървъра е издаден за друго име: в адреса на архива посочете сървъра с "
     "името или адреса от сертификата му"},
    {"root certificate file",
     "коренният сертификат (sslrootcert) липсва или не може да бъде прочетен: проверете пътя"},
    {"server does not support SSL", "сървърът не приема TLS връзки, а sslmode ги изисква"},
    {"no password supplied",
     "сървърът изисква парола: запишете я във файла с пароли (~/.pgpass или PGPASSFILE, "
     "права 600), а не в адреса на архива"},
    {"password authentication failed",
     "сървърът не прие паролата: проверете реда за този сървър в ~/.pgpass или PGPASSFILE"},
    {"Connection refused",
     "сървърът не приема връзки: проверете дали PostgreSQL работи и слуша на сървъра и порта от "
     "адреса на архива (pg_isready -h сървър -p порт)"},
    {"could not translate host name",
     "името на сървъра от адреса на архива не е намерено: проверете името и мрежата"},
    {"timeout expired",
     "сървърът не отговори навреме: проверете мрежата и защитната стена между компютъра и "
     "сървъра"},
    {"No route to host", "мрежата не стига до сървъра: проверете мрежовата връзка"},
    {"Network is unreachable", "мрежата не стига до сървъра: проверете мрежовата връзка"},
    {"No such file or directory",
     "на този компютър не работи сървър PostgreSQL (няма локален сокет): стартирайте сървъра или "
     "посочете името на сървъра в адреса на архива"},
    {"does not exist",
     "на сървъра няма такъв потребител или такава база данни: проверете имената в адреса на "
     "архива"},
    {"permission denied",
     "сървърът не разрешава това на потребителя от адреса на архива: администраторът на "
     "сървъра да му даде роля zrt_site (zrt archive setup-roles)"},
    {"server closed the connection",
     "връзката със сървъра прекъсна: проверете мрежата и опитайте отново"},
    {"terminating connection",
     "сървърът прекрати връзката: проверете дали работи и опитайте отново"},
    {"unable to open database file",
     "файлът на архива не може да бъде отворен: проверете дали папката съществува и дали имате "
     "права за запис в нея"},
};

} // namespace

QString OpenFailureText(const QSqlError& error) {
    const QString text = error.text();
    // The first match in table order wins, so a narrow fragment must stand above a broad one: a
    // text saying that a root certificate file does not exist has to meet "root certificate file"
    // before "does not exist", or the user is told about a missing database. The comparison is
    // case-sensitive.
    for (const Hint& hint : OpenHints) {
        if (text.contains(QLatin1String(hint.driverText)))
            return QString::fromUtf8(hint.advice) + QStringLiteral(" (") + text.trimmed() + u')';
    }
    return text;
}

bool PrepareConnection(QSqlDatabase& db, ArchiveKind kind, QString* error) {
    QSqlQuery query(db);
    // Both settings last only as long as the connection, so each new one needs this call. SQLite
    // checks foreign keys only where they are switched on; the PostgreSQL setting keeps notices
    // and warnings from being sent to the client.
    const QString statement = kind == ArchiveKind::Postgres
                                  ? QStringLiteral("SET client_min_messages = error")
                                  : QStringLiteral("PRAGMA foreign_keys = ON");
    if (query.exec(statement))
        return true;
    *error = FailureText(query);
    return false;
}

bool UseWriteAheadLog(QSqlDatabase& db, ArchiveKind kind, QString* error) {
    // PostgreSQL succeeds without running a statement, as the journal mode is a matter for SQLite
    // files alone.
    return kind == ArchiveKind::Postgres || SwitchToWal(db, error);
}

bool BeginWrite(QSqlDatabase& db, ArchiveKind kind, QString* error) {
    if (kind == ArchiveKind::Postgres) {
        if (db.transaction())
            return true;
        *error = db.lastError().text();
        return false;
    }
    // IMMEDIATE takes the write lock at the start, where waiting for another writer is possible. A
    // plain BEGIN would take it at the first write, and after a read in the same transaction that
    // step can fail at once as busy.
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    *error = FailureText(query);
    return false;
}

// The driver tells the kind here, so no ArchiveKind is passed. An SQLite transaction opened by a
// BEGIN statement is closed by a COMMIT statement, and the other kind by the driver's own call.
// Nothing is rolled back on failure: after a busy COMMIT, SQLite keeps the transaction open.
bool CommitWrite(QSqlDatabase& db, QString* error) {
    if (SqliteHandle(db.driver()) == nullptr) {
        if (db.commit())
            return true;
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("COMMIT")))
        return true;
    *error = FailureText(query);
    return false;
}

// Without an SQLite handle the text goes through the hints. With one, only the codes that point at
// the file or its disk are reworded with the system's reason and the path; a constraint or syntax
// error keeps the driver's text.
QString FailureText(const QSqlDriver* driver, const QSqlError& error) {
    sqlite3* handle = SqliteHandle(driver);
    if (handle == nullptr)
        return OpenFailureText(error);
    const int code = error.nativeErrorCode().toInt() & 0xFF;
    const bool fileFailed = code == SQLITE_IOERR || code == SQLITE_FULL ||
                            code == SQLITE_CANTOPEN || code == SQLITE_READONLY;
    if (!fileFailed)
        return error.text();
    // SQLite words ENOSPC as SQLITE_FULL and forgets the errno.
    int systemError = sqlite3_system_errno(handle);
    if (code == SQLITE_FULL && systemError == 0)
        systemError = ENOSPC;
    // With no system error to explain the failure, the driver's text is the best there is.
    if (systemError == 0)
        return error.text();
    // "main" is SQLite's name for the connection's primary database. A null file name becomes an
    // empty path.
    const char* path = sqlite3_db_filename(handle, "main");
    return platform::WriteFailureText(QString::fromLocal8Bit(path ? path : ""), systemError);
}

QString FailureText(const QSqlQuery& query) {
    return FailureText(query.driver(), query.lastError());
}

} // namespace zrt::archive
