// The archive on a company's PostgreSQL server, as a site PC and the office reach it: over TCP
// on 127.0.0.1 with TLS verified against the company's own certificate authority (made here with
// openssl), the password from the password file and never in the URL, and the roles that
// `zrt archive setup-roles` gives a site PC and the office.
#include "StandardError.h"
#include "TemporaryPostgres.h"
#include "archive/EventArchive.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace zrt::archive {
namespace {

using testing::ServerTls;
using testing::StandardErrorOf;
using testing::TemporaryPostgres;

const QString Password = QStringLiteral("Fl33t-pw'with:colon");

bool OpenSsl(const QString& folder, const QStringList& arguments, QString* error) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (process.waitForFinished(30'000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return true;
    *error = QStringLiteral("openssl ") + arguments.join(u' ') + QStringLiteral(": ") +
             process.errorString() + u'\n' + QString::fromLocal8Bit(process.readAll());
    return false;
}

// A certificate authority of the company with a server certificate for 127.0.0.1 and localhost,
// and a second authority that never signed anything of this server's.
bool MakeCertificates(const QString& folder, QString* error) {
    const QStringList key{QStringLiteral("-newkey"), QStringLiteral("ec"),
                          QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QFile extensions(folder + QStringLiteral("/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly) ||
        extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n") < 0)
        return false;
    extensions.close();
    const auto authority = [&](const char* name, const char* subject) {
        return OpenSsl(folder,
                       QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + key +
                           QStringList{QStringLiteral("-keyout"),
                                       QString::fromLatin1(name) + QStringLiteral(".key"),
                                       QStringLiteral("-out"),
                                       QString::fromLatin1(name) + QStringLiteral(".crt"),
                                       QStringLiteral("-days"), QStringLiteral("2"),
                                       QStringLiteral("-subj"), QString::fromLatin1(subject)},
                       error);
    };
    return authority("ca", "/CN=ZRT company test CA") &&
           authority("other", "/CN=Somebody else's CA") &&
           OpenSsl(folder,
                   QStringList{QStringLiteral("req")} + key +
                       QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                   QStringLiteral("-out"), QStringLiteral("server.csr"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
                   error) &&
           OpenSsl(folder,
                   {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"),
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                    QStringLiteral("server.crt"), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-extfile"), QStringLiteral("server.ext")},
                   error);
}

// One TLS server for the whole program, with its certificates and the password file.
struct Fleet {
    QTemporaryDir folder;
    std::unique_ptr<TemporaryPostgres> server;
    QString problem;
    QString rootCertificate; // the company's authority, in a folder with a blank and Cyrillic

    QString File(const QString& name) const { return folder.filePath(name); }

    void Start() {
        if (TemporaryPostgres::ServerBinFolder().isEmpty()) {
            problem = QStringLiteral("PostgreSQL's server programs are not installed");
            return;
        }
        if (!MakeCertificates(folder.path(), &problem))
            return;
        const QString certificates = File(QStringLiteral("сертификати на фирмата"));
        rootCertificate = certificates + QStringLiteral("/корен ca.crt");
        if (!QDir().mkpath(certificates) ||
            !QFile::copy(File(QStringLiteral("ca.crt")), rootCertificate)) {
            problem = QStringLiteral("cannot copy the root certificate");
            return;
        }
        const ServerTls tls{File(QStringLiteral("server.crt")), File(QStringLiteral("server.key"))};
        server = TemporaryPostgres::Start(&problem, &tls);
        if (!server)
            return;
        // The password goes to the server once, by its administrator, and to the password
        // file of the PC; libpq reads the file only when nobody else may.
        QString quoted = Password;
        quoted.replace(u'\'', QStringLiteral("''"));
        QString passLine = Password;
        passLine.replace(u':', QStringLiteral("\\:"));
        QFile passFile(File(QStringLiteral("pgpass")));
        if (!server->RunAsAdmin(QStringLiteral("postgres"),
                                {QStringLiteral("ALTER ROLE zrt PASSWORD '%1'").arg(quoted)},
                                &problem) ||
            !passFile.open(QIODevice::WriteOnly) ||
            passFile.write(QStringLiteral("127.0.0.1:%1:*:zrt:%2\n")
                               .arg(server->Port())
                               .arg(passLine)
                               .toUtf8()) < 0) {
            server.reset();
            return;
        }
        passFile.close();
        passFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ::setenv("PGPASSFILE", QFile::encodeName(passFile.fileName()).constData(), 1);
    }

    // The URL a site PC keeps: no password, the server verified against `root`.
    QString TlsUrl(const QString& database, const QString& root,
                   const QString& mode = QStringLiteral("verify-full")) const {
        return QStringLiteral("postgresql://zrt@127.0.0.1:%1/%2?sslmode=%3&sslrootcert=%4")
            .arg(server->Port())
            .arg(database, mode, QString::fromLatin1(QUrl::toPercentEncoding(root, "/")));
    }
};

Fleet* fleet = nullptr;

class StopFleet : public ::testing::Environment {
    void TearDown() override {
        delete fleet;
        fleet = nullptr;
    }
};
const auto* const stopFleet = ::testing::AddGlobalTestEnvironment(new StopFleet);

class ArchiveServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (TemporaryPostgres::ServerBinFolder().isEmpty())
            GTEST_SKIP() << "PostgreSQL's server programs are not installed (package postgresql)";
        if (!fleet) {
            fleet = new Fleet;
            fleet->Start();
        }
        ASSERT_TRUE(fleet->server) << fleet->problem.toStdString();
    }

    static QString NewDatabase() {
        static int databases = 0;
        const QString name = QStringLiteral("fleet_%1").arg(++databases);
        QString error;
        EXPECT_FALSE(fleet->server->CreateDatabase(name, &error).isEmpty()) << error.toStdString();
        return name;
    }

    static ControllerIdentity Gate() {
        return {QStringLiteral("A100"), QStringLiteral("0100"), QStringLiteral("2019-04-15"), 7};
    }

    static std::vector<ArchivedEvent> Events(int first, int count) {
        std::vector<ArchivedEvent> events(static_cast<std::size_t>(count));
        for (int index = 0; index < count; ++index) {
            ArchivedEvent& event = events[static_cast<std::size_t>(index)];
            event.address = first + index;
            event.stamp = 0x32000000u + static_cast<std::uint32_t>(first + index);
            event.occurredAt =
                QStringLiteral("2025-05-01 08:00:%1").arg(index % 60, 2, 10, QLatin1Char('0'));
            event.code = 0x01;
            event.keyNumber = 42;
            event.group = QStringLiteral("Ключ Верен");
            event.event = QStringLiteral("Верен Ключ от вън");
        }
        return events;
    }
};

TEST_F(ArchiveServerTest, AVerifiedTlsConnectionTakesItsPasswordFromThePasswordFile) {
    const QString database = NewDatabase();
    const QString url = fleet->TlsUrl(database, fleet->rootCertificate);
    {
        EventArchive archive;
        QString error;
        ASSERT_TRUE(archive.Open(url, &error)) << error.toStdString();
        ASSERT_TRUE(archive.Store(QStringLiteral("Север"), Gate(), Events(0, 5), &error))
            << error.toStdString();
        EXPECT_EQ(archive.DisplayUrl(), url) << "the URL as the site keeps it";
    }
    // The real zrt, as a site PC's timer runs it: the URL without a password, PGPASSFILE set.
    QProcess zrt;
    zrt.start(QStringLiteral(ZRT_EXECUTABLE),
              {QStringLiteral("archive"), QStringLiteral("sites"), QStringLiteral("--archive"), url,
               QStringLiteral("--json"), QStringLiteral("--data-dir"),
               fleet->File(QStringLiteral("data"))});
    ASSERT_TRUE(zrt.waitForFinished(60'000));
    EXPECT_EQ(zrt.exitCode(), 0) << zrt.readAllStandardError().toStdString();
    const QJsonArray sites =
        QJsonDocument::fromJson(zrt.readAllStandardOutput()).object().value("sites").toArray();
    ASSERT_EQ(sites.size(), 1);
    EXPECT_EQ(sites[0].toObject().value("events").toInt(), 5);

    // Over TCP the server takes TLS only: a connection without it is turned away.
    EventArchive plain;
    QString error;
    EXPECT_FALSE(plain.Open(
        fleet->TlsUrl(database, fleet->rootCertificate, QStringLiteral("disable")), &error));
}

TEST_F(ArchiveServerTest, AServerTheRootCertificateDoesNotVouchForIsRefusedAndSaysWhy) {
    const QString database = NewDatabase();
    const struct {
        const char* what;
        QString root;
        QString says;
    } cases[] = {
        {"another authority", fleet->File(QStringLiteral("other.crt")),
         QStringLiteral("сертификатът на сървъра не е издаден от коренния сертификат")},
        {"no such file", fleet->File(QStringLiteral("няма такъв.crt")),
         QStringLiteral("коренният сертификат (sslrootcert) липсва")},
    };
    for (const auto& c : cases) {
        EventArchive archive;
        QString error;
        EXPECT_FALSE(archive.Open(fleet->TlsUrl(database, c.root), &error)) << c.what;
        EXPECT_TRUE(error.contains(c.says)) << c.what << ": " << error.toStdString();
        EXPECT_FALSE(error.contains(Password)) << c.what;
    }
}

TEST_F(ArchiveServerTest, ASiteRoleAddsAndReadsButNeverChangesOrDeletes) {
    const QString database = NewDatabase();
    const QString adminUrl = fleet->server->Url(database);
    // The administrator's run, twice: a second run changes nothing and fails nothing.
    for (int run = 0; run < 2; ++run) {
        QProcess zrt;
        zrt.start(QStringLiteral(ZRT_EXECUTABLE),
                  {QStringLiteral("archive"), QStringLiteral("setup-roles"),
                   QStringLiteral("--archive"), adminUrl, QStringLiteral("--data-dir"),
                   fleet->File(QStringLiteral("data"))});
        ASSERT_TRUE(zrt.waitForFinished(60'000));
        ASSERT_EQ(zrt.exitCode(), 0) << zrt.readAllStandardError().toStdString();
    }
    QString error;
    ASSERT_TRUE(fleet->server->RunAsAdmin(
        database,
        {QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = "
                        "'site_varna') THEN CREATE ROLE site_varna LOGIN IN ROLE zrt_site; "
                        "CREATE ROLE office_sofia LOGIN IN ROLE zrt_office; END IF; END $$")},
        &error))
        << error.toStdString();
    const auto urlOf = [&](const char* role) {
        QString url = adminUrl;
        return url.replace(QStringLiteral("//zrt@"), QStringLiteral("//%1@").arg(role));
    };

    // The site PC stores through the archive as every download does, and reads.
    EventArchive site;
    ASSERT_TRUE(site.Open(urlOf("site_varna"), &error)) << error.toStdString();
    ASSERT_TRUE(site.Store(QStringLiteral("Варна"), Gate(), Events(0, 3), &error))
        << error.toStdString();
    const auto rows = site.Events({}, 0, &error);
    ASSERT_TRUE(rows) << error.toStdString();
    EXPECT_EQ(rows->size(), 3u);

    // Nothing it can change or take away.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pc"));
        db.setHostName(fleet->server->SocketFolder());
        db.setPort(fleet->server->Port());
        db.setDatabaseName(database);
        db.setUserName(QStringLiteral("site_varna"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        for (const char* statement :
             {"DELETE FROM events", "UPDATE events SET holder = 'someone else'",
              "DELETE FROM sites", "UPDATE controllers SET model = 'FFFF'",
              "UPDATE archive_schema SET version = 0", "TRUNCATE events",
              "INSERT INTO archive_schema (id, version) VALUES (2, 9)"}) {
            EXPECT_FALSE(query.exec(QString::fromLatin1(statement))) << statement;
            EXPECT_TRUE(query.lastError().text().contains(QStringLiteral("permission denied")))
                << statement << ": " << query.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pc"));
    EXPECT_EQ(site.Events({}, 0, &error)->size(), 3u);

    // The office reads; its refused store says so and prints nothing on the terminal.
    EventArchive office;
    ASSERT_TRUE(office.Open(urlOf("office_sofia"), &error)) << error.toStdString();
    EXPECT_EQ(office.Events({}, 0, &error)->size(), 3u);
    const QString printed = StandardErrorOf(
        [&] { EXPECT_FALSE(office.Store(QStringLiteral("Варна"), Gate(), Events(3, 2), &error)); });
    EXPECT_TRUE(error.contains(QStringLiteral("permission denied"))) << error.toStdString();
    EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
    EXPECT_EQ(site.Events({}, 0, &error)->size(), 3u);
}

} // namespace
} // namespace zrt::archive
