// zrt's command line as a script writer meets it: the version, each command's help, the checks
// of the common options, the port from the environment, a port that another program holds,
// the signals that end a read, and the trace of the communication.
#include "ZrtRun.h"
#include "cli/ExitStatus.h"
#include "platform/PosixSerialPort.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace zrt::cli {
namespace {

// The help test runs over this list, so a new command is covered only once its name is added here.
const QStringList Commands{"ports",       "identify", "ping",  "clock",  "problems",
                           "maintenance", "keys",     "users", "events", "config"};

TEST(CommandLine, VersionLikeBothPrograms) {
    const ZrtRun run = Zrt({"--version"});
    EXPECT_EQ(run.status, ExitOk);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^zrt \\d+\\.\\d+\\.\\d+\\.\\d+\\n$"))
                    .match(run.out)
                    .hasMatch())
        << run.out.toStdString();
}

TEST(CommandLine, EveryCommandHasItsOwnHelpInTheToolsLanguage) {
    for (const QString& command : Commands) {
        const ZrtRun run = Zrt({command, "--help"});
        EXPECT_EQ(run.status, ExitOk) << command.toStdString();
        const std::string out = run.out.toStdString();
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("zrt ") + command + u':')) << out;
        EXPECT_TRUE(run.out.contains(QStringLiteral("Употреба: zrt ") + command + u' ')) << out;
        EXPECT_TRUE(run.out.contains(QStringLiteral("Изходни статуси:\n  0    готово"))) << out;
        // Takes everything after the heading to the end of the help, so the examples must be its
        // last section: any further non-empty line would count as an example and have to name the
        // command.
        const QStringList examples =
            run.out.section(QStringLiteral("Примери:\n"), 1).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_GE(examples.size(), 2) << out;
        for (const QString& example : examples)
            EXPECT_TRUE(example.contains(QStringLiteral("zrt ") + command)) << out;
        // Qt's command-line parser adds --help-all by itself; neither that nor the path of the
        // executable should reach the user.
        EXPECT_FALSE(run.out.contains(QStringLiteral("help-all"))) << out;
        EXPECT_FALSE(run.out.contains(ZrtExecutable())) << out;
        // Both ways of asking for help must give the same text, to the letter.
        EXPECT_EQ(Zrt({"help", command}).out.toStdString(), out);
    }
}

TEST(CommandLine, BadOptionsAreRefusedWithStatus2AndABulgarianMessage) {
    // The refusals must come before the port matters, or the status would be one about the port.
    // "--timeout=-1" is written with "=" so that -1 is read as the value and not as another
    // option.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"identify", "--port", "ttyZRT", "--timeout", "abc"},
         "--timeout трябва да е брой секунди"},
        {{"identify", "--port", "ttyZRT", "--timeout", "0"}, "--timeout трябва да е брой секунди"},
        {{"identify", "--port", "ttyZRT", "--timeout=-1"}, "--timeout трябва да е брой секунди"},
        {{"identify", "--port", "ttyZRT", "--wait", "soon"}, "--wait трябва да е брой секунди"},
        {{"events", "--port", "ttyZRT", "--bogus"}, "Непозната опция --bogus."},
        {{"events", "--port", "ttyZRT", "--last"}, "След --last липсва стойност."},
        {{"events", "--port", "ttyZRT"}, "Задайте една от опциите --new, --all, --last N"},
        {{"keys", "--port", "ttyZRT", "list", "--from", "0"}, "--from трябва да е номер на ключ"},
        {{"ping", "--port", "ttyZRT", "--count", "0"}, "--count трябва да е цяло число"},
        {{"users", "export", "a", "b"}, "Употреба: zrt users"},
        {{"bogus"}, "непозната команда „bogus“"},
    };
    for (const auto& c : cases) {
        const ZrtRun run = Zrt(c.arguments);
        EXPECT_EQ(run.status, ExitBadCommandLine) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // One line break means one line of message, with no usage text after it that would clutter
        // a script's log.
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
}

// Starts from the whole environment of the test, so that zrt differs from a normal run in this one
// variable; a ZRT_PORT already set there is replaced.
QProcessEnvironment WithPort(const QString& port) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZRT_PORT"), port);
    return environment;
}

// Three runs settle the order: the variable alone is enough, a good --port beats a bad variable,
// and a bad --port fails even though the variable names a port that works.
TEST(CommandLine, ZrtPortIsTheDefaultPortAndPortWins) {
    Simulator sim;
    EXPECT_EQ(Zrt({"identify"}, WithPort(sim.Port())).status, ExitOk);
    EXPECT_EQ(Zrt({"identify", "--port", sim.Port(), "--sync", "net"}, WithPort("/nonexistent/tty"))
                  .status,
              ExitOk);
    EXPECT_EQ(Zrt({"identify", "--port", "/nonexistent/tty"}, WithPort(sim.Port())).status,
              ExitPortNotOpened);
}

TEST(CommandLine, APortThatAnotherProgramHoldsHasItsOwnStatusAndCanBeWaitedFor) {
    Simulator sim;
    platform::PosixSerialPort holder;
    // The test process itself plays the other program and keeps the simulator's port open until
    // the thread below closes it.
    ASSERT_TRUE(holder.open(sim.Port().toStdString(), platform::ControllerLine));
    const ZrtRun busy = Zrt({"identify", "--port", sim.Port(), "--sync", "net"});
    EXPECT_EQ(busy.status, ExitPortBusy) << busy.err.toStdString();
    EXPECT_TRUE(busy.err.contains(QStringLiteral("се използва от друга програма")))
        << busy.err.toStdString();
    EXPECT_TRUE(busy.err.contains(QStringLiteral("--wait"))) << busy.err.toStdString();

    // The port is still held for the whole half second, so the wait must run out and end with the
    // same status as no wait at all.
    const ZrtRun gaveUp = Zrt({"identify", "--port", sim.Port(), "--sync", "net", "--wait", "0.5"});
    EXPECT_EQ(gaveUp.status, ExitPortBusy) << gaveUp.err.toStdString();

    // The other cron job ends a second and a half later.
    std::thread release([&holder] {
        // The release needs a thread of its own because Zrt below blocks until the run ends. At
        // 1.5 s it comes well after zrt's first try and far inside the 30 s allowed.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        holder.close();
    });
    const ZrtRun waited = Zrt({"identify", "--port", sim.Port(), "--sync", "net", "--wait", "30"});
    // The thread uses `holder` by reference, so it must be finished before the test returns,
    // whatever the run gave.
    release.join();
    EXPECT_EQ(waited.status, ExitOk) << waited.err.toStdString();
}

// The number of lines in `path` once it has at least `lines`, waiting up to a minute.
int WaitForLines(const QString& path, int lines) {
    // 600 tries 100 ms apart make the minute. The file is opened afresh each time, so one that
    // does not exist yet is simply tried again; -1 means the lines never came. With `lines` 0 the
    // count comes back as soon as the file can be opened.
    for (int tries = 0; tries < 600; ++tries) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const int count = static_cast<int>(file.readAll().count('\n'));
            if (count >= lines)
                return count;
        }
        QThread::msleep(100);
    }
    return -1;
}

TEST(CommandLine, SignalsEndAReadBetweenTwoExchangesKeepingWhatWasRead) {
    // Paced at 9600 baud, a whole-memory read lasts minutes: time enough for a signal.
    testsim::SimProcess sim({"--events", "10002"});
    ASSERT_TRUE(sim.IsReady());
    for (const auto& [signal, status] :
         {std::pair{SIGTERM, int(ExitTerminated)}, std::pair{SIGINT, int(ExitInterrupted)}}) {
        // A new folder for each signal, so the second run cannot find the first one's output and
        // take it for its own.
        QTemporaryDir folder;
        const QString output = folder.filePath("events.csv");
        QProcess zrt;
        zrt.start(ZrtExecutable(), {"events", "--port", sim.LinkPath(), "--sync", "net", "--all",
                                    "--output", output, "--data-dir", TestDataFolder()});
        // The records go to a file beside the old one, which takes its place at the end.
        ASSERT_GE(WaitForLines(output + QStringLiteral(".part"), 1 + 20), 1 + 20);
        ::kill(static_cast<pid_t>(zrt.processId()), signal);
        ASSERT_TRUE(zrt.waitForFinished(30'000));
        // The signal must be handled, not die of: a process killed by it would give CrashExit here
        // and no usable exit code.
        EXPECT_EQ(zrt.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(zrt.exitCode(), status);
        const QString error = QString::fromUtf8(zrt.readAllStandardError());
        // One line is the header, so a file of 24 lines holds 23 records, and the message must
        // name that same number. Asking for 0 lines returns the count at once, since zrt has
        // already ended.
        const int kept = WaitForLines(output, 0) - 1;
        EXPECT_TRUE(error.contains(QStringLiteral("Прекъснато; запазени: %1 записа.").arg(kept)))
            << error.toStdString();
        // The signal was sent only after 20 records were in the partial file, so fewer here would
        // mean that some were lost on the way out.
        EXPECT_GE(kept, 20);
        EXPECT_FALSE(QFile::exists(output + QStringLiteral(".part")));
    }
}

TEST(CommandLine, TraceWritesTheCommunicationHistory) {
    Simulator sim;
    QTemporaryDir folder;
    const QString trace = folder.filePath("trace.txt");
    ASSERT_EQ(Zrt({"identify", "--port", sim.Port(), "--sync", "net", "--trace", trace}).status,
              ExitOk);
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(file.readAll());
    // The spaces before the colon are part of the expected text, so a change in the column layout
    // fails here too.
    EXPECT_TRUE(lines.contains(QStringLiteral("SendOut      : "))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Decode        : "))) << lines.toStdString();

    // The trace must exist even when the port cannot be opened, as that is when a user needs it;
    // it then starts with the line about the port.
    const QString refused = folder.filePath("refused.txt");
    EXPECT_EQ(Zrt({"identify", "--port", "/nonexistent/ttyZRT", "--trace", refused}).status,
              ExitPortNotOpened);
    QFile refusedFile(refused);
    ASSERT_TRUE(refusedFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(refusedFile.readAll().startsWith("ComPort      : "));
}

} // namespace
} // namespace zrt::cli
