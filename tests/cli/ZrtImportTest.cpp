// zrt archive import: the JSON lines, the CSV and the Log.csv that zrt events wrote go into the
// archive once, however often imported and whichever form holds them; a file with a line that is
// no record stores nothing. The reads that wrote them let their new events leave the journal.
#include "ZrtRun.h"
#include "cli/ExitStatus.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::cli {
namespace {

class ZrtImportTest : public ::testing::Test {
protected:
    ZrtRun Import(const QString& file) {
        return Zrt({"archive", "import", file, "--archive", url, "--site", "Север", "--controller",
                    "B200-0300", "--production-date", "2010-05-06", "--qc", "7", "--json"});
    }
    // How many records the import added and found there.
    std::pair<int, int> Imported(const QString& file) {
        const ZrtRun run = Import(file);
        EXPECT_EQ(run.status, ExitOk) << run.err.toStdString();
        const QJsonObject result = Json(run);
        return {result.value("added").toInt(), result.value("alreadyThere").toInt()};
    }
    bool JournalEmpty() {
        QFile journal(TestDataFolder() + QStringLiteral("/EventJournal.ndjson"));
        return !journal.open(QIODevice::ReadOnly) || journal.size() == 0;
    }

    Simulator sim{{"--events", "30", "--new-events", "10", "--model", "B200-0300", "--date",
                   "2010-05-06", "--qc", "7"}};
    QTemporaryDir folder;
    const QString url = QStringLiteral("sqlite:") + folder.filePath("a.sqlite");
};

TEST_F(ZrtImportTest, EachFormStoresItsRecordsOnce) {
    // The new events to standard output: the journal lets them go once zrt ends well.
    const ZrtRun fresh = Zrt({"events", "--port", sim.Port(), "--sync", "net", "--new", "--json"});
    ASSERT_EQ(fresh.status, ExitOk) << fresh.err.toStdString();
    EXPECT_TRUE(JournalEmpty());
    const QString json = folder.filePath("new.ndjson");
    {
        QFile file(json);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fresh.out.toUtf8());
    }
    const QString csv = folder.filePath("all.csv");
    const QString log = folder.filePath("Log.csv");
    ASSERT_EQ(
        Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "30", "--output", csv})
            .status,
        ExitOk);
    ASSERT_EQ(Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "30", "--log-csv",
                   "--output", log})
                  .status,
              ExitOk);

    EXPECT_EQ(Imported(json), std::pair(10, 0));
    EXPECT_EQ(Imported(json), std::pair(0, 10));
    // No addresses: the records are known by time, code and key.
    EXPECT_EQ(Imported(csv), std::pair(20, 10));
    EXPECT_EQ(Imported(csv), std::pair(0, 30));
    EXPECT_EQ(Imported(log), std::pair(0, 30));
    const ZrtRun sites = Zrt({"archive", "sites", "--archive", url, "--csv"});
    EXPECT_TRUE(sites.out.contains(QStringLiteral("\nСевер,1,30,"))) << sites.out.toStdString();
}

TEST_F(ZrtImportTest, AFileWithALineThatIsNoRecordStoresNothing) {
    const QString log = folder.filePath("Log.csv");
    ASSERT_EQ(Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "5", "--log-csv",
                   "--output", log})
                  .status,
              ExitOk);
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("7;x;y\r\n");
    }
    const ZrtRun refused = Import(log);
    EXPECT_EQ(refused.status, ExitFileError);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("ред 6: "))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("нищо не е записано")))
        << refused.err.toStdString();
    const ZrtRun sites = Zrt({"archive", "sites", "--archive", url, "--csv"});
    EXPECT_FALSE(sites.out.contains(QStringLiteral("Север"))) << sites.out.toStdString();

    const ZrtRun unnamed = Zrt({"archive", "import", log, "--archive", url});
    EXPECT_EQ(unnamed.status, ExitBadCommandLine);
    EXPECT_TRUE(unnamed.err.contains(QStringLiteral("--controller"))) << unnamed.err.toStdString();
}

} // namespace
} // namespace zrt::cli
