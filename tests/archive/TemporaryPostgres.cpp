/*
 * Builds a private PostgreSQL cluster in a temporary folder, runs a server on it and gives tests
 * databases and sessions there. Start creates the cluster with initdb and adds the TLS files if
 * asked; StartServer then fixes the port and the TLS choice, and Launch runs the server and waits
 * until it takes a connection. Restart goes straight to Launch, so URLs handed out earlier stay
 * valid. RunAsAdmin, CreateDatabase and CanConnect all go through Connected, which opens a
 * short-lived Qt connection over the Unix socket.
 */
#include "TemporaryPostgres.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zrt::archive::testing {

namespace {

// Without TLS nothing listens on TCP, so the number only names the socket file; servers can share
// it because each has its own folder.
constexpr int SocketOnlyPort = 5432;
constexpr int TlsStartAttempts = 3;
constexpr int ReadyTimeoutMs = 30000;
constexpr int StopTimeoutMs = 10000;
const QString ServerUser = QStringLiteral("nobody");
const QString ServerGroup = QStringLiteral("nogroup");
// Qt registers connections by name for the whole process, so one counter serves all servers, and
// it is atomic so that threads never draw the same name.
std::atomic<int> adminConnections{0};

// Compares as numbers, because as text "9" would beat "16": from 14, 16 and 9 it keeps 16. A name
// that is not a whole number counts as 0, and an empty list gives an empty string.
QString VersionOrderedNewest(const QStringList& versions) {
    QString newest;
    for (const QString& version : versions) {
        if (newest.isEmpty() || version.toInt() > newest.toInt())
            newest = version;
    }
    return newest;
}

// A TCP port of 127.0.0.1 that nothing listens on right now (another program may take it before
// the server does: the caller tries again).
int FreeLocalPort() {
    // The zeroed address asks for port 0, which makes the kernel pick a free one; getsockname then
    // tells which. The result stays 0 if a call fails.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0)
        ::close(probe);
    return port;
}

// Truncating keeps an existing file's owner, so the pg_hba.conf that initdb made as the server's
// user stays readable to the server when the test runs as root.
bool WriteFile(const QString& path, const QByteArray& content, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace

// Looks at the newest version's folder alone; one that lacks initdb or postgres gives an empty
// result, and older versions are not tried.
QString TemporaryPostgres::ServerBinFolder() {
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    const QString version = VersionOrderedNewest(root.entryList(QDir::Dirs | QDir::NoDotAndDotDot));
    if (version.isEmpty())
        return {};
    const QString bin = root.filePath(version + QStringLiteral("/bin"));
    return QFile::exists(bin + QStringLiteral("/initdb")) &&
                   QFile::exists(bin + QStringLiteral("/postgres"))
               ? bin
               : QString();
}

// Returns the arguments for setpriv, not a whole command. As root they begin --reuid=nobody
// --regid=nogroup --clear-groups --pdeathsig=INT, then the program's path; otherwise
// --pdeathsig=INT comes first. What follows the path belongs to the program.
QStringList TemporaryPostgres::AsServerUser(const QString& program,
                                            const QStringList& arguments) const {
    QStringList command;
    if (asNobody_)
        command << QStringLiteral("--reuid=") + ServerUser
                << QStringLiteral("--regid=") + ServerGroup << QStringLiteral("--clear-groups");
    command << QStringLiteral("--pdeathsig=INT") << binFolder_ + u'/' + program << arguments;
    return command;
}

bool TemporaryPostgres::Run(const QString& program, const QStringList& arguments, QString* error) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("setpriv"), AsServerUser(program, arguments));
    // waitForFinished is also false when setpriv cannot be started or 60 s run out, so those cases
    // end here along with a crash and a nonzero exit.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") + process.errorString() + u'\n' +
                 QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

std::unique_ptr<TemporaryPostgres> TemporaryPostgres::Start(QString* error, const ServerTls* tls) {
    std::unique_ptr<TemporaryPostgres> server(new TemporaryPostgres);
    server->binFolder_ = ServerBinFolder();
    if (server->binFolder_.isEmpty()) {
        *error = QStringLiteral("PostgreSQL's server programs are not installed "
                                "(/usr/lib/postgresql/*/bin/initdb; scripts/bootstrap.sh installs "
                                "the package postgresql)");
        return nullptr;
    }
    if (!server->folder_.isValid()) {
        *error = QStringLiteral("no temporary folder: ") + server->folder_.errorString();
        return nullptr;
    }
    const QString folder = server->folder_.path();
    const QString data = folder + QStringLiteral("/data");
    server->asNobody_ = geteuid() == 0;
    if (server->asNobody_) {
        // The server will not run as root: the folder goes to an unprivileged user, who must be
        // able to reach it.
        const passwd* user = getpwnam(ServerUser.toLocal8Bit().constData());
        const group* nogroup = getgrnam(ServerGroup.toLocal8Bit().constData());
        if (user == nullptr || nogroup == nullptr ||
            chown(QFile::encodeName(folder).constData(), user->pw_uid, nogroup->gr_gid) != 0) {
            *error = QStringLiteral("cannot give %1 to the user nobody").arg(folder);
            return nullptr;
        }
    }
    if (!server->Run(QStringLiteral("initdb"),
                     {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                      QStringLiteral("-U"), server->User(), QStringLiteral("-E"),
                      QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                      QStringLiteral("--no-sync"), QStringLiteral("--no-instructions")},
                     error))
        return nullptr;

    // This has to follow initdb, which refuses a data folder that already contains files.
    if (tls) {
        // Over TCP only TLS, and only with a password; the socket stays the test's own way in.
        const QString certificate = data + QStringLiteral("/server.crt");
        const QString key = data + QStringLiteral("/server.key");
        QFile::remove(certificate);
        QFile::remove(key);
        if (!QFile::copy(tls->certificate, certificate) || !QFile::copy(tls->key, key)) {
            *error = QStringLiteral("cannot copy the server's certificate and key into ") + data;
            return nullptr;
        }
        // A TCP connection without TLS matches neither line, and the server rejects whatever no
        // line matches.
        if (!WriteFile(data + QStringLiteral("/pg_hba.conf"),
                       "local all all trust\nhostssl all all 127.0.0.1/32 scram-sha-256\n", error))
            return nullptr;
        // The server takes a key only when nobody else may read it.
        QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
        // Root made these two copies, so unlike pg_hba.conf they do not belong to nobody yet, and
        // a key that only root may read would stop the server.
        if (server->asNobody_) {
            const passwd* user = getpwnam(ServerUser.toLocal8Bit().constData());
            for (const QString& path : {certificate, key}) {
                if (user == nullptr ||
                    chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0) {
                    *error = QStringLiteral("cannot give %1 to the user nobody").arg(path);
                    return nullptr;
                }
            }
        }
    }
    for (int attempt = 1;; ++attempt) {
        if (server->StartServer(tls, error))
            return server;
        // Only a port that another program took is worth another try.
        if (!tls || attempt == TlsStartAttempts || !error->contains(QStringLiteral("bind")))
            return nullptr;
    }
}

// Sets what Launch reads and Restart reuses. With TLS each call picks a new port, so calling it
// for a restart would break the URLs already given out.
bool TemporaryPostgres::StartServer(const ServerTls* tls, QString* error) {
    tls_ = tls != nullptr;
    port_ = tls_ ? FreeLocalPort() : SocketOnlyPort;
    return Launch(error);
}

bool TemporaryPostgres::Launch(QString* error) {
    const QString folder = folder_.path();
    const QString data = folder + QStringLiteral("/data");
    // The list ends with an open "-c" that the branches below complete with listen_addresses;
    // nothing may be added in between.
    QStringList arguments{QStringLiteral("-D"), data,
                          QStringLiteral("-k"), folder,
                          QStringLiteral("-p"), QString::number(port_),
                          QStringLiteral("-c"), QStringLiteral("fsync=off"),
                          QStringLiteral("-c"), QStringLiteral("synchronous_commit=off"),
                          QStringLiteral("-c"), QStringLiteral("full_page_writes=off"),
                          QStringLiteral("-c")};
    // The relative file names are looked up in the data folder, where Start put the copies. An
    // empty listen_addresses turns TCP off.
    if (tls_)
        arguments << QStringLiteral("listen_addresses=127.0.0.1") << QStringLiteral("-c")
                  << QStringLiteral("ssl=on") << QStringLiteral("-c")
                  << QStringLiteral("ssl_cert_file=server.crt") << QStringLiteral("-c")
                  << QStringLiteral("ssl_key_file=server.key");
    else
        arguments << QStringLiteral("listen_addresses=");
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // Merged channels send standard error here too. The file is emptied at each start, so it tells
    // of the latest run only, and unlike a pipe it cannot fill up and block the server while
    // nobody reads.
    server_.setStandardOutputFile(folder + QStringLiteral("/server.log"));
    server_.start(QStringLiteral("setpriv"), AsServerUser(QStringLiteral("postgres"), arguments));
    if (!server_.waitForStarted()) {
        *error = QStringLiteral("postgres did not start: ") + server_.errorString();
        return false;
    }
    const QString socket = folder + QStringLiteral("/.s.PGSQL.%1").arg(port_);
    const QDeadlineTimer deadline(ReadyTimeoutMs);
    // The socket appears before the server accepts connections; a connection settles it.
    while (!deadline.hasExpired()) {
        if (server_.state() == QProcess::NotRunning) {
            QFile log(folder + QStringLiteral("/server.log"));
            log.open(QIODevice::ReadOnly);
            *error = QStringLiteral("postgres ended at start:\n") +
                     QString::fromLocal8Bit(log.readAll());
            return false;
        }
        if (QFile::exists(socket)) {
            // With an empty name CreateDatabase merely connects to "postgres". Refusals are normal
            // while the server starts, so their text does not go into the caller's error.
            QString ignored;
            if (!CreateDatabase(QString(), &ignored).isEmpty())
                return true;
        }
        QThread::msleep(20);
    }
    *error = QStringLiteral("postgres did not accept connections within %1 s")
                 .arg(ReadyTimeoutMs / 1000);
    return false;
}

// SIGINT ends open sessions instead of waiting for them. It reaches the server itself, since
// setpriv replaces itself with the program and the process id stays the same. A server that is not
// running counts as stopped.
bool TemporaryPostgres::Stop(QString* error) {
    if (server_.state() == QProcess::NotRunning)
        return true;
    ::kill(static_cast<pid_t>(server_.processId()), SIGINT);
    if (server_.waitForFinished(StopTimeoutMs))
        return true;
    *error = QStringLiteral("postgres did not stop within %1 s").arg(StopTimeoutMs / 1000);
    return false;
}

bool TemporaryPostgres::Restart(QString* error) {
    return Stop(error) && Launch(error);
}

TemporaryPostgres::~TemporaryPostgres() {
    // Fast shutdown; the cluster is thrown away with the folder.
    QString ignored;
    // The process should be gone before the members are destroyed, because folder_ then deletes
    // the files it works on; hence SIGKILL once the 10 s of Stop have passed.
    if (!Stop(&ignored)) {
        server_.kill();
        server_.waitForFinished();
    }
}

QString TemporaryPostgres::SocketFolder() const {
    return folder_.path();
}

// After the user comes, for example, /postgres?host=/tmp/x&port=5432: the usual host part is
// empty, and libpq takes a host value that starts with a slash as a socket folder. The name is
// inserted without escaping.
QString TemporaryPostgres::Url(const QString& name) const {
    return QStringLiteral("postgresql://%1@/%2?host=%3&port=%4")
        .arg(User(), name, SocketFolder())
        .arg(port_);
}

// The first matching line of pg_hba.conf decides, so the one for User() must stand before the one
// for everybody; swapped, RunAsAdmin and CreateDatabase would need a password too. The rule covers
// all other users, and `user` serves to see when it takes effect.
bool TemporaryPostgres::RequirePassword(const QString& user, QString* error) {
    QFile hba(folder_.path() + QStringLiteral("/data/pg_hba.conf"));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        hba.write(QStringLiteral("local all %1 trust\nlocal all all scram-sha-256\n")
                      .arg(User())
                      .toUtf8()) < 0) {
        *error = hba.errorString();
        return false;
    }
    // Closing writes out the buffered text, so the reload below cannot read a file that is still
    // empty.
    hba.close();
    ::kill(static_cast<pid_t>(server_.processId()), SIGHUP);
    // The server rereads the file some time after SIGHUP, so logins without a password are tried
    // until one is refused.
    const QDeadlineTimer deadline(ReadyTimeoutMs);
    QString refusal;
    while (!deadline.hasExpired()) {
        if (!CanConnect(user, &refusal))
            return true;
        QThread::msleep(20);
    }
    *error = QStringLiteral("the server went on letting %1 in without a password").arg(user);
    return false;
}

bool TemporaryPostgres::Connected(const QString& user, const SessionWork& work, QString* error,
                                  const QString& database) {
    const QString connection = QStringLiteral("zrt-test-admin-%1").arg(adminConnections++);
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(SocketFolder());
        db.setPort(port_);
        db.setUserName(user);
        db.setDatabaseName(database);
        if (!db.open())
            *error = db.lastError().text();
        else
            done = !work || work(db, error);
        db.close();
    }
    // Qt wants no handle or query of the connection left when it is removed, which is why db lives
    // in the block above. Work passed in must likewise keep neither beyond its call.
    QSqlDatabase::removeDatabase(connection);
    return done;
}

bool TemporaryPostgres::CanConnect(const QString& user, QString* error) {
    return Connected(user, {}, error);
}

// No transaction is opened around the statements, so those before a failing one stay in effect.
bool TemporaryPostgres::RunAsAdmin(const QString& database, const QStringList& statements,
                                   QString* error) {
    return Connected(
        User(),
        [&statements](QSqlDatabase& db, QString* why) {
            QSqlQuery query(db);
            for (const QString& statement : statements) {
                if (!query.exec(statement)) {
                    *why = statement + QStringLiteral(": ") + query.lastError().text();
                    return false;
                }
            }
            return true;
        },
        error, database);
}

// The session is in "postgres", as a new database has to be made from an existing one. Success
// always gives a non-empty URL, which Launch relies on.
QString TemporaryPostgres::CreateDatabase(const QString& name, QString* error) {
    const bool created = Connected(
        User(),
        [&name](QSqlDatabase& db, QString* why) {
            if (name.isEmpty())
                return true;
            // A test's own name for its database: letters, digits and "_" only.
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("CREATE DATABASE \"%1\" STRATEGY = FILE_COPY").arg(name)))
                return true;
            *why = query.lastError().text();
            return false;
        },
        error);
    if (!created)
        return {};
    return name.isEmpty() ? Url(QStringLiteral("postgres")) : Url(name);
}

} // namespace zrt::archive::testing
