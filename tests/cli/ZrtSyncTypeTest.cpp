// zrt's start on the sync type it is given (--sync) or remembers for the port: no detection
// before the link starts; a type that turns out wrong is detected after all and remembered
// corrected; what a detection finds is remembered without losing the rest of the file.
#include "ZrtRun.h"
#include "cli/ExitStatus.h"
#include "link/core/SyncType.h"
#include "platform/LastPort.h"
#include "session/RememberedSyncType.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::cli {
namespace {

// Judges how zrt chose its sync type from three traces of a run: the JSON answer, the trace file
// and the memory file beside the settings. Run starts the real executable with private settings
// and returns its result with the trace text, in which the two Detected functions look at the
// order of entries. Remembered then reads back what the finished process stored for the port. Runs
// within a test share that memory, so their order matters; each test has a new temporary folder
// and starts with none.
constexpr int Net = static_cast<int>(link::SyncType::Net);
constexpr int IButton = static_cast<int>(link::SyncType::IButton);
constexpr int RFID = static_cast<int>(link::SyncType::RFID);

// A settings file of its own, so that what one test remembers is not another's start.
class ZrtSyncType : public ::testing::Test {
protected:
    QString Settings() const { return folder.filePath(QStringLiteral("settings.ini")); }
    QString MemoryFile() const { return platform::LastPortFileBeside(Settings()); }
    // Opens the memory anew on each call, so it sees what the zrt process has just written;
    // nullopt means nothing is stored for this port.
    std::optional<int> Remembered(const QString& port) const {
        return session::RememberedSyncType(MemoryFile()).Read(port);
    }

    // A trace that could not be opened stays an empty text, in which both Detected functions find
    // nothing and return false.
    struct Start {
        ZrtRun run;
        QString trace;
    };
    Start Run(const QString& command, const QString& port, const QStringList& options = {}) {
        // The counter gives every run a trace of its own (trace1.txt, trace2.txt), so an entry
        // found there belongs to that run alone.
        const QString trace = folder.filePath(QStringLiteral("trace%1.txt").arg(++runs));
        Start start{Zrt(QStringList{command, "--data-dir", TestDataFolder(), "--settings",
                                    Settings(), "--port", port, "--trace", trace, "--json"} +
                        options),
                    {}};
        QFile file(trace);
        if (file.open(QIODevice::ReadOnly))
            start.trace = QString::fromUtf8(file.readAll());
        return start;
    }

    QTemporaryDir folder;
    int runs = 0;
};

// The detection at the opening comes before the link's first line; a re-detection of the
// running link (an RFID or IButton line not yet in communication mode) comes after it.
bool DetectedAtStart(const QString& trace) {
    const qsizetype detection = trace.indexOf(QStringLiteral("ZRTTYPE_DETECT "));
    return detection >= 0 && detection < trace.indexOf(QStringLiteral("INitObjects"));
}

// Looks only behind the first Close, the end of the attempt with the wrong type. A detection at 10
// and a Close at 200 with nothing after it give -1 > 200, so false.
bool DetectedAfterAFailedStart(const QString& trace) {
    const qsizetype close = trace.indexOf(QStringLiteral("Close"));
    return close >= 0 && trace.indexOf(QStringLiteral("ZRTTYPE_DETECT "), close) > close;
}

TEST_F(ZrtSyncType, AGivenOrRememberedTypeStartsWithoutADetection) {
    // The word serves twice, as the simulator's line type and as zrt's --sync value; the index is
    // what the memory should hold.
    const struct {
        const char* sim;
        int syncIndex;
    } lines[] = {{"net", Net}, {"ibutton", IButton}, {"rfid", RFID}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.sim);
        Simulator sim({"--sync", line.sim});
        const QString name = QString::fromLatin1(link::SyncTypeName(line.syncIndex).data());

        // The four runs build on each other: this one must precede the detection, or the check for
        // an empty memory would find that run's result.
        const Start given = Run("identify", sim.Port(), {"--sync", line.sim});
        ASSERT_EQ(given.run.status, ExitOk) << given.run.err.toStdString();
        EXPECT_EQ(Json(given.run).value("lineType").toString(), name);
        EXPECT_FALSE(DetectedAtStart(given.trace)) << given.trace.toStdString();
        // A type given is no detection's finding: nothing to remember.
        EXPECT_FALSE(Remembered(sim.Port()));

        const Start detected = Run("identify", sim.Port());
        ASSERT_EQ(detected.run.status, ExitOk) << detected.run.err.toStdString();
        EXPECT_TRUE(DetectedAtStart(detected.trace)) << detected.trace.toStdString();
        EXPECT_EQ(Remembered(sim.Port()), line.syncIndex);

        // Same command as the run before; only the memory written in between explains the missing
        // detection.
        const Start remembered = Run("identify", sim.Port());
        ASSERT_EQ(remembered.run.status, ExitOk) << remembered.run.err.toStdString();
        EXPECT_EQ(Json(remembered.run).value("lineType").toString(), name);
        EXPECT_FALSE(DetectedAtStart(remembered.trace)) << remembered.trace.toStdString();

        // "auto" overrides the memory, which at this point holds the right type.
        const Start forced = Run("identify", sim.Port(), {"--sync", "auto"});
        ASSERT_EQ(forced.run.status, ExitOk) << forced.run.err.toStdString();
        EXPECT_TRUE(DetectedAtStart(forced.trace)) << forced.trace.toStdString();
    }
}

TEST_F(ZrtSyncType, AWrongRememberedTypeIsDetectedAgainAndCorrectedKeepingTheLastPort) {
    // The type put into the memory beforehand differs from the simulator's in each case, so the
    // first start has to fail.
    const struct {
        const char* sim;
        int remembered;
        int actual;
    } cases[] = {
        // The IButton line watch hears nothing on a silent line.
        {"net", IButton, Net},
        // The wait for a poll frame that never comes.
        {"ibutton", RFID, IButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sim);
        Simulator sim({"--sync", c.sim});
        QString error;
        // The last port lives in the same file as the sync types. A name other than the
        // simulator's port shows that correcting the type leaves this entry alone.
        ASSERT_TRUE(platform::LastPort(MemoryFile()).Remember(QStringLiteral("ttyS7"), &error))
            << error.toStdString();
        ASSERT_TRUE(
            session::RememberedSyncType(MemoryFile()).Remember(sim.Port(), c.remembered, &error))
            << error.toStdString();

        const Start start = Run("identify", sim.Port());
        ASSERT_EQ(start.run.status, ExitOk) << start.run.err.toStdString();
        // The recovery is silent: a wrong memory is not the user's error, so nothing goes to
        // standard error.
        EXPECT_TRUE(start.run.err.isEmpty()) << start.run.err.toStdString();
        EXPECT_EQ(Json(start.run).value("lineType").toString(),
                  QString::fromLatin1(link::SyncTypeName(c.actual).data()));
        EXPECT_TRUE(DetectedAfterAFailedStart(start.trace)) << start.trace.toStdString();
        EXPECT_EQ(Remembered(sim.Port()), c.actual);
        EXPECT_EQ(platform::LastPort(MemoryFile()).Read(), QStringLiteral("ttyS7"));
    }
}

TEST_F(ZrtSyncType, APingOnAWrongGivenTypeDetectsTheLineAndAnswers) {
    Simulator sim({"--sync", "net"});
    const Start ping = Run("ping", sim.Port(), {"--sync", "rfid", "--count", "1"});
    ASSERT_EQ(ping.run.status, ExitOk) << ping.run.err.toStdString();
    EXPECT_EQ(Json(ping.run).value("lineType").toString(), QStringLiteral("Net"));
    EXPECT_EQ(Json(ping.run).value("answered").toInt(), 1);
    EXPECT_TRUE(DetectedAfterAFailedStart(ping.trace)) << ping.trace.toStdString();
    // A given type is not stored, but here the detection replaced it, and its finding is.
    EXPECT_EQ(Remembered(sim.Port()), Net);
}

TEST_F(ZrtSyncType, AMemoryThatCannotBeWrittenIsToldAndTheCommandGoesOn) {
    Simulator sim({"--sync", "ibutton"});
    QFile memory(MemoryFile());
    ASSERT_TRUE(memory.open(QIODevice::WriteOnly));
    // Content that does not parse as settings stands for a memory that can't be updated; the check
    // at the end wants it byte for byte as it was.
    memory.write("not a settings file\n");
    memory.close();
    const Start start = Run("identify", sim.Port());
    ASSERT_EQ(start.run.status, ExitOk) << start.run.err.toStdString();
    EXPECT_TRUE(start.run.err.contains(MemoryFile())) << start.run.err.toStdString();
    // Exactly one newline: the failure is told once, in one line, while the exit status stays
    // ExitOk.
    EXPECT_EQ(start.run.err.count(u'\n'), 1) << start.run.err.toStdString();
    ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
    EXPECT_EQ(memory.readAll(), QByteArray("not a settings file\n"));
}

// The port does not exist, so opening it would end in another status; ExitBadCommandLine shows
// that the word was checked first. The words cover a misspelling, an empty value and a bare
// number.
TEST_F(ZrtSyncType, AnUnknownWordIsRefusedBeforeThePortIsOpened) {
    for (const char* word : {"IButon", "", "2"}) {
        const ZrtRun run = Zrt({"identify", "--port", "/nonexistent/ttyZRT", "--sync", word});
        EXPECT_EQ(run.status, ExitBadCommandLine) << word;
        EXPECT_TRUE(run.err.contains(QStringLiteral("--sync"))) << run.err.toStdString();
    }
    const ZrtRun help = Zrt({"ping", "--help"});
    EXPECT_TRUE(help.out.contains(QStringLiteral("--sync"))) << help.out.toStdString();
}

} // namespace
} // namespace zrt::cli
