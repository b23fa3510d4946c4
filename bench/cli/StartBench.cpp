// Prints how soon `zrt identify` puts its first command on the line against zrt-sim (a Net line,
// paced at 9600 baud), and how long the whole run takes: with a detection (--sync auto), with the
// type given (--sync net) and with the type remembered from the detection before. The first
// command is timed from zrt's start to the moment the simulator has read the whole frame (its
// --log line), so it includes the program's start.
// Usage: zrt_start_bench [RUNS] (5 runs a way by default).
#include "SimProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int RequestsLogged(const QString& logPath) {
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<int>(log.readAll().count(" <- "));
}

struct Timing {
    double firstCommandMs = -1;
    double wholeMs = 0;
};

Timing RunIdentify(const QString& port, const QString& logPath, const QString& settings,
                   const QStringList& options) {
    const int before = RequestsLogged(logPath);
    QProcess zrt;
    QElapsedTimer clock;
    clock.start();
    zrt.start(QStringLiteral(ZRT_EXECUTABLE),
              QStringList{"identify", "--port", port, "--settings", settings} + options);
    Timing timing;
    while (zrt.state() != QProcess::NotRunning || timing.firstCommandMs < 0) {
        if (timing.firstCommandMs < 0 && RequestsLogged(logPath) > before)
            timing.firstCommandMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (zrt.state() == QProcess::NotRunning && RequestsLogged(logPath) <= before)
            break;
        zrt.waitForFinished(1);
    }
    timing.wholeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (zrt.exitCode() != 0)
        std::fprintf(stderr, "zrt ended with status %d: %s\n", zrt.exitCode(),
                     zrt.readAllStandardError().constData());
    return timing;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int runs = std::max(1, QCoreApplication::arguments().value(1, "5").toInt());
    QTemporaryDir folder;
    const QString logPath = folder.filePath(QStringLiteral("zrt-sim.log"));
    zrt::testsim::SimProcess simulator({"--sync", "net", "--log"}, logPath);
    if (!simulator.IsReady()) {
        std::fprintf(stderr, "zrt-sim: %s\n", qPrintable(simulator.ErrorText()));
        return 1;
    }
    const QString settings = folder.filePath(QStringLiteral("settings.ini"));
    const struct {
        const char* name;
        QStringList options;
    } ways[] = {
        {"detected (--sync auto)", {"--sync", "auto"}},
        {"given (--sync net)", {"--sync", "net"}},
        // The runs with a detection before have remembered the type for the port.
        {"remembered", {}},
    };
    std::printf("zrt identify on a paced Net line, median of %d runs (goal: first command "
                "<= 200 ms with the type given or remembered)\n",
                runs);
    for (const auto& way : ways) {
        std::vector<double> first;
        std::vector<double> whole;
        for (int run = 0; run < runs; ++run) {
            const Timing timing = RunIdentify(simulator.LinkPath(), logPath, settings, way.options);
            first.push_back(timing.firstCommandMs);
            whole.push_back(timing.wholeMs);
        }
        std::printf("  %-24s first command %8.1f ms, whole run %8.1f ms\n", way.name, Median(first),
                    Median(whole));
    }
    return 0;
}
