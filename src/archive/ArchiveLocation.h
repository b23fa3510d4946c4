// Where an archive lives, from the URL a user gives: "sqlite:PATH" for a file, or
// "postgresql://[user[:password]@][host][:port][/database][?param=value&...]" (also "postgres://")
// for a server, with the host a name, an address or a socket folder ("%2Frun%2Fpostgresql" or
// "?host=/run/postgresql"). A password is taken only to connect: the display form never shows
// it, and nothing here writes it anywhere.
#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace zrt::archive {

enum class ArchiveKind { Sqlite, Postgres };

struct ArchiveLocation {
    ArchiveKind kind = ArchiveKind::Sqlite;
    QString path; // the SQLite file
    QString host; // a host name, an address or a socket folder; empty: the server's default
    int port = -1;
    QString database;
    QString user;
    QString password;
    // libpq connection parameters besides the above (sslmode, sslrootcert, connect_timeout, ...),
    // checked: a value any text without ";" (a path with blanks or Cyrillic letters), or one of
    // the parameter's words.
    std::vector<std::pair<QString, QString>> options;

    // The URL without its password, for messages and lists.
    QString DisplayUrl() const;
    // `options` as Qt SQL's connect options for libpq: key='value' pairs, each value quoted.
    QString ConnectOptions() const;
};

struct ParsedLocation {
    std::optional<ArchiveLocation> location;
    QString problem; // why the text is no archive URL; never holds the password
};

ParsedLocation ParseArchiveUrl(const QString& url);

// The URL of the archive in the data folder, used when no other is named.
QString DefaultArchiveUrl();
inline constexpr char DefaultArchiveFileName[] = "Archive.sqlite";

} // namespace zrt::archive
