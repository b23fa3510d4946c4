// Prints the figures of `zrt events --all` against zrt-sim filled with 10,002 events, paced at
// 9600 baud (the same simulator start as event_bench): the wire floor (8 request and 14 reply
// bytes an exchange, 11 bits a byte), the time of the read as zrt reports it, their ratio, and
// the whole run with the port's opening, the sync-type detection and the identification.
// Usage: zrt_download_bench [unpaced] (paced without arguments: it lasts over four minutes).
#include "SimProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Records = 10002;
constexpr int RequestBytes = 8;
constexpr int ReplyBytes = 14;
constexpr double BitsPerByte = 11.0;
constexpr double Baud = 9600.0;

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const bool paced = !QCoreApplication::arguments().contains(QStringLiteral("unpaced"));
    QStringList simArguments{"--events", "10002", "--seed", "1", "--turnaround", "0"};
    if (!paced)
        simArguments << QStringLiteral("--no-pacing");
    zrt::testsim::SimProcess simulator(simArguments);
    if (!simulator.IsReady()) {
        std::fprintf(stderr, "zrt-sim: %s\n", qPrintable(simulator.ErrorText()));
        return 1;
    }
    QTemporaryDir folder;
    QProcess zrt;
    zrt.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer whole;
    whole.start();
    zrt.start(QStringLiteral(ZRT_EXECUTABLE),
              {"events", "--port", simulator.LinkPath(), "--all", "--json", "--output",
               folder.filePath("events.csv")});
    zrt.waitForFinished(-1);
    const double wholeSeconds = static_cast<double>(whole.elapsed()) / 1000.0;
    const QJsonObject result = QJsonDocument::fromJson(zrt.readAllStandardOutput()).object();
    if (zrt.exitCode() != 0) {
        std::fprintf(stderr, "zrt ended with status %d\n", zrt.exitCode());
        return 1;
    }
    const double seconds = result.value("seconds").toDouble();
    const double floor = Records * (RequestBytes + ReplyBytes) * BitsPerByte / Baud;
    std::printf("zrt events --all, %s: %d records\n", paced ? "paced" : "unpaced",
                result.value("records").toInt());
    std::printf("  wire floor %.3f s, read %.3f s, ratio %.4f (goal <= 1.02 paced)\n", floor,
                seconds, seconds / floor);
    std::printf("  whole run with opening, detection and identification %.3f s\n", wholeSeconds);
    return 0;
}
