#include "TemporaryPostgres.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace zrt::archive::testing {

namespace {

constexpr int Port = 5432;
constexpr int ReadyTimeoutMs = 30000;
constexpr int StopTimeoutMs = 10000;
const QString ServerUser = QStringLiteral("nobody");
const QString ServerGroup = QStringLiteral("nogroup");
std::atomic<int> adminConnections{0};

QString VersionOrderedNewest(const QStringList& versions) {
    QString newest;
    for (const QString& version : versions) {
        if (newest.isEmpty() || version.toInt() > newest.toInt())
            newest = version;
    }
    return newest;
}

} // namespace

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
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") + process.errorString() + u'\n' +
                 QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

std::unique_ptr<TemporaryPostgres> TemporaryPostgres::Start(QString* error) {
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

    if (!server->Launch(error))
        return nullptr;
    return server;
}

bool TemporaryPostgres::Launch(QString* error) {
    const QString folder = folder_.path();
    const QString data = folder + QStringLiteral("/data");
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(folder + QStringLiteral("/server.log"));
    server_.start(QStringLiteral("setpriv"),
                  AsServerUser(QStringLiteral("postgres"),
                               {QStringLiteral("-D"), data, QStringLiteral("-k"), folder,
                                QStringLiteral("-p"), QString::number(Port), QStringLiteral("-c"),
                                QStringLiteral("listen_addresses="), QStringLiteral("-c"),
                                QStringLiteral("fsync=off"), QStringLiteral("-c"),
                                QStringLiteral("synchronous_commit=off"), QStringLiteral("-c"),
                                QStringLiteral("full_page_writes=off")}));
    if (!server_.waitForStarted()) {
        *error = QStringLiteral("postgres did not start: ") + server_.errorString();
        return false;
    }
    const QString socket = folder + QStringLiteral("/.s.PGSQL.%1").arg(Port);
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
    if (!Stop(&ignored)) {
        server_.kill();
        server_.waitForFinished();
    }
}

QString TemporaryPostgres::SocketFolder() const {
    return folder_.path();
}

QString TemporaryPostgres::Url(const QString& name) const {
    return QStringLiteral("postgresql://%1@/%2?host=%3&port=%4")
        .arg(User(), name, SocketFolder())
        .arg(Port);
}

bool TemporaryPostgres::RequirePassword(const QString& user, QString* error) {
    QFile hba(folder_.path() + QStringLiteral("/data/pg_hba.conf"));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        hba.write(QStringLiteral("local all %1 trust\nlocal all all scram-sha-256\n")
                      .arg(User())
                      .toUtf8()) < 0) {
        *error = hba.errorString();
        return false;
    }
    hba.close();
    ::kill(static_cast<pid_t>(server_.processId()), SIGHUP);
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

bool TemporaryPostgres::Connected(const QString& user, const SessionWork& work, QString* error) {
    const QString connection = QStringLiteral("zrt-test-admin-%1").arg(adminConnections++);
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(SocketFolder());
        db.setPort(Port);
        db.setUserName(user);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open())
            *error = db.lastError().text();
        else
            done = !work || work(db, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return done;
}

bool TemporaryPostgres::CanConnect(const QString& user, QString* error) {
    return Connected(user, {}, error);
}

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
