// zrt storing into an SQLite archive under faults, the real executables against zrt-sim: two
// downloads into one new file at the same moment (a site PC with two controllers on two ports),
// and a disk that takes no more (RLIMIT_FSIZE in the child, SIGXFSZ ignored, so writes fail with
// EFBIG as they would with ENOSPC).
#include "SimProcess.h"
#include "archive/EventArchive.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

namespace zrt::archive {
namespace {

using testsim::SimProcess;

// Below the 100 that StartDownload asks for with --last, so one download takes in every event of a
// simulator.
constexpr int EventsPerController = 30;

// A status of -1 stands for a run that crashed or did not end, so it can match neither the 0 nor
// the 6 that the tests expect.
struct Outcome {
    int status = -1;
    QString err;
};

class ZrtArchiveFaultsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // A zrt download of every event of `sim` into `url`, started and not waited for.
    std::unique_ptr<QProcess> StartDownload(const SimProcess& sim, const QString& url,
                                            const QString& site, rlim_t fileSizeLimit = 0) {
        auto process = std::make_unique<QProcess>();
        // The modifier runs in the child between fork and exec, and both the ignored signal and
        // the limit survive exec. Without SIG_IGN the first write past the limit would kill zrt
        // instead of failing with an error it can report. The test process itself keeps no limit;
        // 0 means none for the child either.
        if (fileSizeLimit > 0)
            process->setChildProcessModifier([fileSizeLimit] {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        // Each site gets its own data folder and settings, so two downloads at once share nothing
        // but the archive.
        const QString data = folder_.filePath(QStringLiteral("data-") + site);
        process->start(QStringLiteral(ZRT_EXECUTABLE),
                       {QStringLiteral("events"), QStringLiteral("--data-dir"), data,
                        QStringLiteral("--settings"), data + QStringLiteral("/settings.ini"),
                        QStringLiteral("--port"), sim.LinkPath(), QStringLiteral("--sync"),
                        QStringLiteral("net"), QStringLiteral("--last"), QStringLiteral("100"),
                        QStringLiteral("--archive"), url, QStringLiteral("--site"), site});
        return process;
    }

    // Blocks until the process ends, so downloads meant to overlap must all be started before the
    // first call.
    static Outcome Finish(QProcess& process) {
        EXPECT_TRUE(process.waitForFinished(60'000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Reads the archive back through a new EventArchive in the test process. If reading fails, the
    // test is marked failed and goes on with an empty list, which the callers' counts then show as
    // well.
    static std::vector<ArchiveRow> Rows(const QString& url) {
        EventArchive archive;
        QString error;
        EXPECT_TRUE(archive.Open(url, &error)) << error.toStdString();
        const auto rows = archive.Events({}, 0, &error);
        EXPECT_TRUE(rows) << error.toStdString();
        return rows.value_or(std::vector<ArchiveRow>{});
    }

    QString NewUrl(const QString& name) {
        return QStringLiteral("sqlite:") + folder_.filePath(name);
    }

    static QStringList SimArguments(const char* model, const char* seed) {
        return {QStringLiteral("--no-pacing"),
                QStringLiteral("--events"),
                QString::number(EventsPerController),
                QStringLiteral("--seed"),
                QString::fromLatin1(seed),
                QStringLiteral("--model"),
                QString::fromLatin1(model)};
    }

    QTemporaryDir folder_;
};

TEST_F(ZrtArchiveFaultsTest, TwoDownloadsIntoOneNewFileBothStoreEveryRecord) {
    const SimProcess north(SimArguments("A100-0100", "1"));
    const SimProcess south(SimArguments("A100-0100", "2"));
    ASSERT_TRUE(north.IsReady()) << north.ErrorText().toStdString();
    ASSERT_TRUE(south.IsReady()) << south.ErrorText().toStdString();
    // Whether the two processes collide while creating the file depends on timing, so the race is
    // run ten times, each on a file that does not exist yet.
    for (int pair = 0; pair < 10; ++pair) {
        const QString url = NewUrl(QStringLiteral("shared-%1.sqlite").arg(pair));
        const auto first = StartDownload(north, url, QStringLiteral("Север"));
        const auto second = StartDownload(south, url, QStringLiteral("Юг"));
        const Outcome a = Finish(*first);
        const Outcome b = Finish(*second);
        EXPECT_EQ(a.status, 0) << "pair " << pair << ": " << a.err.toStdString();
        EXPECT_EQ(b.status, 0) << "pair " << pair << ": " << b.err.toStdString();
        // Exact counts catch both lost and doubled records: a pair must give 30 and 30. A site
        // with no rows reads as 0 here, so it fails the check like a wrong count.
        std::map<QString, int> perSite;
        for (const ArchiveRow& row : Rows(url))
            ++perSite[row.site];
        EXPECT_EQ(perSite[QStringLiteral("Север")], EventsPerController) << "pair " << pair;
        EXPECT_EQ(perSite[QStringLiteral("Юг")], EventsPerController) << "pair " << pair;
    }
}

TEST_F(ZrtArchiveFaultsTest, AFullDiskLeavesTheRecordsAsTheyWereAndSaysWhy) {
    const SimProcess sim(SimArguments("A100-0100", "5"));
    ASSERT_TRUE(sim.IsReady()) << sim.ErrorText().toStdString();
    // The limit holds for each file separately. SQLite's shared-memory index takes 32 KiB at
    // first, that is 32768 bytes: 16384 is too little for it, while 33792 lets it through with
    // 1024 bytes to spare and stops the larger journal.
    const struct {
        const char* when;
        rlim_t limit;
    } cases[] = {
        // Smaller than the archive's shared-memory index: the open fails.
        {"at open", 16 * 1024},
        // The index fits, the journal of the store does not.
        {"at the store", 33 * 1024},
    };
    for (const auto& c : cases) {
        const QString url = NewUrl(QStringLiteral("full-%1.sqlite").arg(c.limit));
        {
            // An archive holding the first records of another controller.
            EventArchive archive;
            QString error;
            ASSERT_TRUE(archive.Open(url, &error)) << error.toStdString();
            // Twelve records that differ in address and stamp, the last being 11 and 0x3200000B,
            // so a lost, changed or swapped one shows in the comparison below.
            std::vector<ArchivedEvent> events(12);
            for (int address = 0; address < 12; ++address) {
                events[address].address = address;
                events[address].stamp = 0x32000000u + static_cast<std::uint32_t>(address);
                events[address].group = QStringLiteral("Врата");
            }
            ASSERT_TRUE(archive.Store(
                QStringLiteral("Склад"),
                {QStringLiteral("A128"), QStringLiteral("0100"), QStringLiteral("2010-05-01"), 3},
                events, &error))
                << error.toStdString();
        }
        const std::vector<ArchiveRow> before = Rows(url);
        // Makes sure there is something to lose; two empty lists would also compare equal.
        ASSERT_EQ(before.size(), 12u);

        const auto download = StartDownload(sim, url, QStringLiteral("Север"), c.limit);
        const Outcome run = Finish(*download);
        // Both limits must give the same status and message, whether zrt fails on opening the
        // archive or on storing into it.
        EXPECT_EQ(run.status, 6) << c.when << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("не може да бъде записан: файлът стана "
                                                    "по-голям от допустимото за системата")))
            << c.when << ": " << run.err.toStdString();
        const std::vector<ArchiveRow> after = Rows(url);
        // Has to stop the test on a difference, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(after.size(), before.size()) << c.when;
        for (std::size_t row = 0; row < after.size(); ++row) {
            EXPECT_EQ(after[row].site, before[row].site) << c.when;
            EXPECT_EQ(after[row].event, before[row].event) << c.when;
        }
    }
}

} // namespace
} // namespace zrt::archive
