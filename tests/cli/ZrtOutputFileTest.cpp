// The file of zrt events --output on a full disk (the size of zrt's files capped, SIGXFSZ
// ignored): the old file stays whole, an append is cut back to its last whole line, and the
// failure is told with the system's reason and status 6.
#include "ZrtRun.h"
#include "cli/ExitStatus.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

namespace zrt::cli {
namespace {

// Starts zrt as a child process under a lowered file-size limit and compares the output file's
// bytes before and after. Both tests write a small file through Zrt without a cap, measure it and
// derive the cap from its size, so the larger read through CappedZrt has to run into it. The
// fixture's uncapped read comes first because the limit holds for every file the child writes,
// those in the data folder included.
ZrtRun CappedZrt(const QStringList& arguments, rlim_t fileSizeLimit) {
    QProcess process;
    // Runs in the child between fork and exec, so the limit binds zrt and not the test program or
    // the simulator.
    process.setChildProcessModifier([fileSizeLimit] {
        // An ignored signal stays ignored across exec. With the default action the kernel would
        // end zrt at the limit; now the write fails with an error it can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    // The command word has to stay first: "events --port X" becomes "events --data-dir D --port
    // X".
    process.start(ZrtExecutable(), arguments.mid(0, 1) +
                                       QStringList{QStringLiteral("--data-dir"), TestDataFolder()} +
                                       arguments.mid(1));
    EXPECT_TRUE(process.waitForFinished(60'000));
    // After a crash exitCode means nothing, so -1 stands in and matches no expected status.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A file that can't be opened reads as empty, hence the size check before the first test relies on
// the old contents.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ZrtOutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder filled first, with no cap.
        ASSERT_EQ(Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "0"}).status,
                  ExitOk);
    }

    Simulator sim{{"--events", "200"}};
    QTemporaryDir folder;
    // Built from folder, so it must stay declared after it.
    const QString path = folder.filePath(QStringLiteral("events.csv"));
};

TEST_F(ZrtOutputFileTest, AFullDiskLeavesTheOldFileWholeAndSaysWhy) {
    ASSERT_EQ(
        Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "20", "--output", path})
            .status,
        ExitOk);
    const QByteArray old = Contents(path);
    ASSERT_GT(old.size(), 1000);

    // The cap is exactly the old file's size: 20 records fit, 100 do not.
    const ZrtRun full = CappedZrt(
        {"events", "--port", sim.Port(), "--sync", "net", "--last", "100", "--output", path},
        static_cast<rlim_t>(old.size()));
    EXPECT_EQ(full.status, ExitFileError) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("не може да бъде записан: файлът стана по-голям "
                                                 "от допустимото")))
        << full.err.toStdString();
    EXPECT_EQ(Contents(path), old) << "the old file was touched";
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
}

TEST_F(ZrtOutputFileTest, AFailedAppendIsCutBackToItsLastWholeLine) {
    ASSERT_EQ(
        Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "2", "--output", path})
            .status,
        ExitOk);
    const QByteArray old = Contents(path);
    // The extra 1000 bytes leave room for some whole lines but not for 100 records, so the cut
    // falls among the new ones.
    const ZrtRun full = CappedZrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "100",
                                   "--append", "--output", path},
                                  static_cast<rlim_t>(old.size() + 1000));
    EXPECT_EQ(full.status, ExitFileError) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(path + QStringLiteral(" не може да бъде записан")))
        << full.err.toStdString();
    const QByteArray cut = Contents(path);
    EXPECT_TRUE(cut.startsWith(old));
    EXPECT_GT(cut.size(), old.size());
    EXPECT_TRUE(cut.endsWith('\n')) << "half a line was left";

    // The next append starts on a line of its own and numbers on from the whole lines.
    const int before = static_cast<int>(cut.count('\n')) - 1;
    ASSERT_EQ(Zrt({"events", "--port", sim.Port(), "--sync", "net", "--last", "1", "--append",
                   "--output", path})
                  .status,
              ExitOk);
    const QList<QByteArray> lines = Contents(path).split('\n');
    // With 7 whole records before, the file then holds a header, 8 records and the empty piece
    // after the last newline: 10 = 7 + 3, and lines[8] starts with "8,".
    ASSERT_EQ(lines.size(), before + 3) << "header, the records, one more, the end";
    EXPECT_TRUE(lines[before + 1].startsWith(QByteArray::number(before + 1) + ','))
        << lines[before + 1].toStdString();
}

} // namespace
} // namespace zrt::cli
