// A throwaway PostgreSQL server for tests and benchmarks: a cluster made with initdb in a
// temporary folder, the server listening on a Unix socket in that folder only (no network), with
// durability off for speed; with a certificate also on 127.0.0.1 over TLS only, where every user
// gives a password (scram-sha-256), and stopped (the folder removed) when the object goes. As root
// it runs as the unprivileged user "nobody", since the server refuses to run as root; it gets
// SIGINT (fast shutdown) if the process that started it dies.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QSqlDatabase;

namespace zrt::archive::testing {

// The server's certificate and key for TLS, PEM files.
struct ServerTls {
    QString certificate;
    QString key;
};

class TemporaryPostgres {
public:
    // The folder of PostgreSQL's server programs, empty when they are not installed.
    static QString ServerBinFolder();

    // Starts a server (with `tls`, listening on 127.0.0.1 too); nothing with `error` set when it
    // cannot.
    static std::unique_ptr<TemporaryPostgres> Start(QString* error, const ServerTls* tls = nullptr);
    ~TemporaryPostgres();

    TemporaryPostgres(const TemporaryPostgres&) = delete;
    TemporaryPostgres& operator=(const TemporaryPostgres&) = delete;

    // Makes an empty database; its URL, or empty with `error` set.
    QString CreateDatabase(const QString& name, QString* error);
    // The URL of database `name` on this server.
    QString Url(const QString& name) const;
    QString SocketFolder() const;
    // From now on `user` must give a password (the test's own user still needs none).
    bool RequirePassword(const QString& user, QString* error);
    QString User() const { return QStringLiteral("zrt"); }
    // The server's port, on the socket and on 127.0.0.1 alike.
    int Port() const { return port_; }
    // Runs `statements` in database `database` as the test's own user; false at the first that
    // fails, with `error` set.
    bool RunAsAdmin(const QString& database, const QStringList& statements, QString* error);
    // Stops the server (a fast shutdown: open connections are cut) and starts it again on the
    // same cluster and port, as an administrator or a power cut at the server would.
    bool Stop(QString* error);
    bool Restart(QString* error);

private:
    TemporaryPostgres() = default;
    bool Run(const QString& program, const QStringList& arguments, QString* error);
    using SessionWork = std::function<bool(QSqlDatabase& db, QString* error)>;
    // Connects to database "postgres" as `user` without a password and runs `work` (if any) on
    // the connection; true when both succeed.
    bool Connected(const QString& user, const SessionWork& work, QString* error,
                   const QString& database = QStringLiteral("postgres"));
    bool StartServer(const ServerTls* tls, QString* error);
    // Starts the server program on the port and with the TLS choice made by StartServer.
    bool Launch(QString* error);
    bool CanConnect(const QString& user, QString* error);
    QStringList AsServerUser(const QString& program, const QStringList& arguments) const;

    QString binFolder_;
    QTemporaryDir folder_;
    QProcess server_;
    bool asNobody_ = false;
    int port_ = 5432;
    bool tls_ = false;
};

} // namespace zrt::archive::testing
