// Prints the figures of the whole visit read (identification done first, then clock, problems,
// maintenance, key count, event pointer, parameters and functions, and the last N events when
// asked) against zrt-sim paced at 9600 baud with no think time: the wire floor (every request
// frame and reply as the history has them, 11 bits a byte), the time of the read, their ratio.
// Usage: visit_bench [N] (N last events for the report, default 0: the overview alone).
#include "SimProcess.h"
#include "cli/ChainRunner.h"
#include "cli/ControllerSession.h"
#include "settings/DataFolder.h"
#include "visit/core/HeadlessVisit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr double BitsPerByte = 11.0;
constexpr double Baud = 9600.0;
constexpr int Runs = 5;

// The hex data at the end of a history line, in bytes.
int BytesAtEnd(const QString& line) {
    return static_cast<int>(line.mid(line.lastIndexOf(u':') + 1).trimmed().size() / 2);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int lastEvents = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 0;
    zrt::testsim::SimProcess simulator(
        {"--turnaround", "0", "--keys", "120", "--events", "500", "--problems", "0005"});
    if (!simulator.IsReady()) {
        std::fprintf(stderr, "zrt-sim: %s\n", qPrintable(simulator.ErrorText()));
        return 1;
    }
    QTemporaryDir folder;
    QString error;
    zrt::settings::PrepareDataFolder(folder.path(), &error);
    zrt::cli::ControllerSession session;
    zrt::cli::ControllerSession::Options options;
    options.port = simulator.LinkPath();
    options.settingsFile = folder.filePath(QStringLiteral("settings.ini"));
    if (session.OpenLine(options) != zrt::cli::ExitOk || session.Identify() != zrt::cli::ExitOk) {
        std::fprintf(stderr, "no controller: %s\n", qPrintable(session.Error()));
        return 1;
    }
    zrt::visit::HeadlessVisit visit(session.Link(), session.LinkGuard(), session.Active(), {},
                                    lastEvents);
    std::vector<double> ratios;
    for (int run = 0; run < Runs; ++run) {
        const zrt::link::CommHistory& history = session.Link().History();
        const int firstLine = history.Count();
        zrt::visit::VisitChain& chain = visit.Chain();
        zrt::cli::ChainRunner runner(session);
        QElapsedTimer timer;
        timer.start();
        if (!runner.Run([&] { chain.Start({}); }, [&] { return chain.Finished(); }) ||
            !chain.Reading().notRead.empty()) {
            std::fprintf(stderr, "the visit did not read everything: %s\n",
                         qPrintable(runner.Problem()));
            return 1;
        }
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        int bytes = 0;
        int exchanges = 0;
        for (int line = firstLine; line < history.Count(); ++line) {
            const QString& text = history.Line(line);
            if (text.startsWith(QStringLiteral("SendOut"))) {
                bytes += BytesAtEnd(text);
                ++exchanges;
            } else if (text.startsWith(QStringLiteral("Decode"))) {
                bytes += BytesAtEnd(text);
            }
        }
        const double floor = bytes * BitsPerByte / Baud;
        ratios.push_back(seconds / floor);
        std::printf("run %d: %d exchanges, %d bytes, wire floor %.3f s, read %.3f s, ratio %.3f\n",
                    run + 1, exchanges, bytes, floor, seconds, seconds / floor);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("visit read, last %d events: median ratio %.3f (goal <= 1.1 paced)\n", lastEvents,
                ratios[ratios.size() / 2]);
    return 0;
}
