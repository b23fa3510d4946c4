// An archive that cannot be opened is named with the cause in Bulgarian and what to do, whatever
// words the driver used; the driver's own text may follow for whoever looks after the server.
#include "archive/EventArchive.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace zrt::archive {
namespace {

struct OpenCase {
    const char* url;
    const char* driver;
    const char* cause;
};

TEST(ArchiveOpenFailure, SaysTheCauseInBulgarian) {
    const OpenCase cases[] = {
        {"postgresql://tech@127.0.0.1:1/zrt?connect_timeout=5", "QPSQL",
         "сървърът не приема връзки: проверете дали PostgreSQL работи"},
        {"postgresql://tech@/zrt?host=/nonexistent-zrt-socket-folder", "QPSQL",
         "на този компютър не работи сървър PostgreSQL"},
        {"sqlite:/nonexistent-zrt-folder/Archive.sqlite", "QSQLITE",
         "файлът на архива не може да бъде отворен: проверете дали папката съществува"},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.url);
        if (!QSqlDatabase::isDriverAvailable(QString::fromLatin1(c.driver))) {
            ADD_FAILURE() << "driver " << c.driver << " missing";
            continue;
        }
        EventArchive archive;
        QString error;
        ASSERT_FALSE(archive.Open(QString::fromUtf8(c.url), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("не може да бъде отворен: ") +
                                   QString::fromUtf8(c.cause)))
            << error.toStdString();
    }
}

} // namespace
} // namespace zrt::archive
