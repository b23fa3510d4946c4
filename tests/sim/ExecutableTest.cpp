// The real zrt-sim: its ready line, its exit on SIGTERM, and what it does with the link path.
#include "RawLine.h"
#include "SimProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::testsim {
namespace {

using namespace std::chrono_literals;

TEST(Executable, AnnouncesItselfServesAPingAndExitsCleanlyOnSigterm) {
    SimProcess simulator({"--no-pacing"});
    ASSERT_TRUE(simulator.IsReady()) << simulator.ErrorText().toStdString();
    EXPECT_EQ(simulator.ReadyLine(), "zrt-sim: ready on " + simulator.LinkPath());
    {
        // The inner scope closes the test's end of the line before the simulator is told to stop.
        RawLine line(simulator.LinkPath().toStdString());
        ASSERT_TRUE(line.IsOpen());
        line.Write({0xA5, 0xA5, 0x00, 0xB6});
        // Eight bytes are the four of the request echoed, then a four-byte answer.
        EXPECT_EQ(line.Read(8, 2s), (Bytes{0xA5, 0xA5, 0x00, 0xB6, 0x55, 0xA5, 0x0F, 0xF7}));
    }
    EXPECT_EQ(simulator.Stop(), 0);
    EXPECT_FALSE(QFileInfo(simulator.LinkPath()).isSymLink()) << "the link is removed";
}

// Runs zrt-sim on a given link path until it has said whether it is ready.
QString RunOn(const QString& path) {
    QProcess process;
    process.start(SimProcess::ExecutablePath(), {"--link", path});
    // Returns at the first standard output or when the process ends, so a refusal that ends the
    // process does not use up the ten seconds.
    process.waitForReadyRead(10'000);
    // Both channels are joined so that one string can hold either the ready line or the refusal.
    const QString answer =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())
            .trimmed();
    process.terminate();
    process.waitForFinished();
    return answer;
}

TEST(Executable, ReplacesAStaleLinkButNothingElse) {
    QTemporaryDir folder;
    const QString stale = folder.filePath("stale");
    // The target was never created, so the link points at nothing. QFile::link does not mind.
    ASSERT_TRUE(QFile::link(folder.filePath("gone"), stale));
    EXPECT_EQ(RunOn(stale), "zrt-sim: ready on " + stale);

    const QString regular = folder.filePath("regular");
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(RunOn(regular).contains("refusing to replace"));
    EXPECT_TRUE(QFileInfo(regular).isFile());

    // The folder itself serves as the link path here: a directory is refused just as a regular
    // file is.
    EXPECT_TRUE(RunOn(folder.path()).contains("refusing to replace"));
}

TEST(Executable, WrongOptionIsReportedWithoutStarting) {
    QProcess process;
    process.start(SimProcess::ExecutablePath(), {"--sync", "usb"});
    ASSERT_TRUE(process.waitForFinished(10'000));
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardError().contains("--sync"));
    // An empty standard output shows that no ready line was printed before the option was refused.
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

} // namespace
} // namespace zrt::testsim
