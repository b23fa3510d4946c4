#include "archive/ArchiveLocation.h"

#include <gtest/gtest.h>

namespace zrt::archive {
namespace {

struct UrlCase {
    const char* url;
    ArchiveKind kind;
    const char* path;
    const char* host;
    int port;
    const char* database;
    const char* user;
    const char* password;
    const char* display;
};

class ArchiveUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ArchiveUrlTest, ParsesAndShowsWithoutPassword) {
    const UrlCase& c = GetParam();
    const ParsedLocation parsed = ParseArchiveUrl(QString::fromUtf8(c.url));
    ASSERT_TRUE(parsed.location) << parsed.problem.toStdString();
    const ArchiveLocation& location = *parsed.location;
    EXPECT_EQ(location.kind, c.kind);
    EXPECT_EQ(location.path, QString::fromUtf8(c.path));
    EXPECT_EQ(location.host, QString::fromUtf8(c.host));
    EXPECT_EQ(location.port, c.port);
    EXPECT_EQ(location.database, QString::fromUtf8(c.database));
    EXPECT_EQ(location.user, QString::fromUtf8(c.user));
    EXPECT_EQ(location.password, QString::fromUtf8(c.password));
    EXPECT_EQ(location.DisplayUrl(), QString::fromUtf8(c.display));
    // The display form parses back to the same place.
    const ParsedLocation again = ParseArchiveUrl(location.DisplayUrl());
    ASSERT_TRUE(again.location);
    EXPECT_EQ(again.location->host, location.host);
    EXPECT_EQ(again.location->path, location.path);
    EXPECT_EQ(again.location->database, location.database);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, ArchiveUrlTest,
    ::testing::Values(
        UrlCase{"sqlite:/srv/zrt/Archive.sqlite", ArchiveKind::Sqlite, "/srv/zrt/Archive.sqlite",
                "", -1, "", "", "", "sqlite:/srv/zrt/Archive.sqlite"},
        // A file name is taken as it stands: "%" and "?" are file name characters.
        UrlCase{"sqlite:архив 100%?.sqlite", ArchiveKind::Sqlite, "архив 100%?.sqlite", "", -1, "",
                "", "", "sqlite:архив 100%?.sqlite"},
        UrlCase{"postgresql://tech:p%40ss:w0rd@db.example.org:5433/zrt?sslmode=require",
                ArchiveKind::Postgres, "", "db.example.org", 5433, "zrt", "tech", "p@ss:w0rd",
                "postgresql://tech@db.example.org:5433/zrt?sslmode=require"},
        UrlCase{"postgres://tech@%2Frun%2Fpostgresql/zrt", ArchiveKind::Postgres, "",
                "/run/postgresql", -1, "zrt", "tech", "",
                "postgresql://tech@/zrt?host=/run/postgresql"},
        UrlCase{"postgresql:///zrt?host=/tmp/pg%20sock&port=6000&password=x%26y",
                ArchiveKind::Postgres, "", "/tmp/pg sock", 6000, "zrt", "", "x&y",
                "postgresql:///zrt?host=/tmp/pg%20sock&port=6000"},
        UrlCase{"postgresql://[::1]:5432/zrt", ArchiveKind::Postgres, "", "::1", 5432, "zrt", "",
                "", "postgresql://[::1]:5432/zrt"}));

TEST(ArchiveUrl, RefusesWhatIsNoArchiveAndNeverRepeatsThePassword) {
    const char* bad[] = {
        "Archive.sqlite",                                       // no scheme
        "sqlite:",                                              // no file
        "mysql://tech:secret@host/zrt",                         // another database
        "postgresql://tech:secret@host",                        // no database
        "postgresql://tech:secret@host:99999/zrt",              // port
        "postgresql://tech:secret@host:x/zrt",                  // port
        "postgresql://tech:secret@host/zrt?options=-c%20x%3Dy", // not a parameter we pass on
        "postgresql://tech:secret@host/zrt?sslmode=require%20host%3Devil", // a second parameter
        "postgresql://tech:secret@[::1/zrt",                               // address
        "postgresql://tech:secret@host/zrt?sslmode=verify_full",           // no such mode
        "postgresql://tech:secret@host/zrt?connect_timeout=x",             // no number
        "postgresql://tech:secret@host/zrt?sslrootcert=/etc/a;host=evil",  // Qt makes ";" a blank
    };
    for (const char* url : bad) {
        const ParsedLocation parsed = ParseArchiveUrl(QString::fromUtf8(url));
        EXPECT_FALSE(parsed.location) << url;
        EXPECT_FALSE(parsed.problem.isEmpty()) << url;
        EXPECT_FALSE(parsed.problem.contains(QStringLiteral("secret"))) << url;
    }
}

TEST(ArchiveUrl, HandsEveryParameterValueToTheDriverQuoted) {
    const struct {
        const char* url;
        const char* options;
    } cases[] = {
        {"postgresql://db.example.org/zrt?sslmode=verify-full&sslrootcert=/etc/zrt/ca.crt",
         "sslmode='verify-full';sslrootcert='/etc/zrt/ca.crt'"},
        {"postgresql://db.example.org/zrt?sslrootcert=/home/техник/Моите%20файлове/ca.crt",
         "sslrootcert='/home/техник/Моите файлове/ca.crt'"},
        // A quote or a backslash cannot end the value and start another parameter.
        {"postgresql://db.example.org/zrt?application_name=O'Brien%5C'%20host%3Devil",
         "application_name='O\\'Brien\\\\\\' host=evil'"},
        {"postgresql://db.example.org/zrt?connect_timeout=10", "connect_timeout='10'"},
        {"postgresql://db.example.org/zrt", ""},
    };
    for (const auto& c : cases) {
        const ParsedLocation parsed = ParseArchiveUrl(QString::fromUtf8(c.url));
        ASSERT_TRUE(parsed.location) << c.url << ": " << parsed.problem.toStdString();
        EXPECT_EQ(parsed.location->ConnectOptions(), QString::fromUtf8(c.options)) << c.url;
        const ParsedLocation again = ParseArchiveUrl(parsed.location->DisplayUrl());
        ASSERT_TRUE(again.location) << c.url;
        EXPECT_EQ(again.location->options, parsed.location->options) << c.url;
    }
}

} // namespace
} // namespace zrt::archive
