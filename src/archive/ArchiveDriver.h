// What the two databases do differently below the SQL the archive shares: how a writer takes the
// write lock and waits for another one, how a file write that failed is worded (the system's
// reason, not the driver's "disk I/O error"), and keeping the server's notices off the terminal.
#pragma once

#include "archive/ArchiveLocation.h"

#include <QString>

class QSqlDatabase;
class QSqlDriver;
class QSqlError;
class QSqlQuery;

namespace zrt::archive {

// How long a writer waits for another program that is writing the same SQLite file.
inline constexpr int SqliteBusyTimeoutMs = 10000;

// Prepares a new connection: SQLite's foreign keys; for PostgreSQL, the server's notices and
// warnings are not sent (libpq would print them on standard error).
bool PrepareConnection(QSqlDatabase& db, ArchiveKind kind, QString* error);

// Puts an SQLite file in WAL mode (readers and one writer at once), waiting for a second program
// that opens the same file at the same moment. Nothing to do for PostgreSQL.
bool UseWriteAheadLog(QSqlDatabase& db, ArchiveKind kind, QString* error);

// Starts a transaction that holds the write lock from its first statement: SQLite's BEGIN
// IMMEDIATE waits for another writer under the busy timeout, where a plain BEGIN would fail at
// once when its first read has to become a write.
bool BeginWrite(QSqlDatabase& db, ArchiveKind kind, QString* error);

// Commits what BeginWrite started. For SQLite through a statement of its own, whose failure
// carries SQLite's code (the driver's commit keeps only its text, and a full disk often shows
// first at the commit).
bool CommitWrite(QSqlDatabase& db, QString* error);

// The text for a failed statement: for an SQLite file the system's reason in our words when a
// read or write of the file failed, else the driver's text.
QString FailureText(const QSqlDriver* driver, const QSqlError& error);
// The same for the last statement of `query`.
QString FailureText(const QSqlQuery& query);
// Why a connection could not be made or a server refused a statement: the driver's text, led by
// what to do when the cause is one a user can mend (a server certificate the root certificate
// does not vouch for, a missing password file, a server that is down, a role without rights...).
QString OpenFailureText(const QSqlError& error);

} // namespace zrt::archive
