// Prints the figures of a whole-memory read of the event memory (10,002 commands 32) through the
// real serial port, the real communication thread and the real event memory window, against
// zrt-sim filled with 10,002 events:
//   the wire floor (8 request and 14 reply bytes an exchange, 11 bits a byte at 9600 baud), the
//   elapsed time and their ratio; the main thread's time per appended row (the decode hand-off
//   that appends it, median and longest); the CPU of the process; the peak resident memory after
//   the read, the communication history included; and the time to show, save, load and sort the
//   10,002 rows.
// Usage: event_bench [paced|unpaced]... (unpaced without arguments: a paced read takes over four
// minutes). Run it with a display (xvfb-run -a) or QT_QPA_PLATFORM=offscreen.
//
// event_bench last [N] [ROUNDS] sets the window beside `zrt events --last N` (default 999, 3
// rounds) against one paced zrt-sim holding N events: each round reads the last N events with the
// window (shown, painting its rows) and then with zrt, and prints both against the wire floor and
// their difference. Run it once on a quiet machine and once beside a two-job compile
// (bench/events/compile-load.sh).
#include "SimProcess.h"
#include "events/core/EventLogFile.h"
#include "events/ui/EventMemoryWindow.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"
#include "link/core/SyncType.h"
#include "platform/PosixSerialPort.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int Records = 10002;
constexpr int RequestBytes = 8; // A5 A5, header, 32, address (2), 00, sum
constexpr int ReplyBytes = 14;  // 55 A5, header, the 10-byte record, sum
constexpr double BitsPerByte = 11.0;
constexpr double Baud = 9600.0;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Times every event the link's object receives on the main thread: the hand-offs, among them the
// decode whose completion action appends a row.
class TimingApplication final : public QApplication {
public:
    using QApplication::QApplication;

    QObject* timed = nullptr;
    bool rowAppended = false;
    std::vector<double> rowTimes;

    // The window whose painting is counted, and what it cost the main thread.
    QObject* painted = nullptr;
    int paints = 0;
    double paintMs = 0;
    double longestPaintMs = 0;
    // Hand-offs of the link that the main thread took up right after a paint: they had waited
    // behind it.
    int handOffs = 0;
    int handOffsAfterPaint = 0;
    Clock::time_point paintEnded;

    void ResetCounts() {
        paints = 0;
        paintMs = longestPaintMs = 0;
        handOffs = handOffsAfterPaint = 0;
    }

    bool notify(QObject* receiver, QEvent* event) override {
        if (painted != nullptr && receiver == painted && event->type() == QEvent::UpdateRequest) {
            const auto start = Clock::now();
            const bool handled = QApplication::notify(receiver, event);
            paintEnded = Clock::now();
            const double ms = Milliseconds(paintEnded - start);
            ++paints;
            paintMs += ms;
            longestPaintMs = std::max(longestPaintMs, ms);
            return handled;
        }
        if (receiver != timed || timed == nullptr)
            return QApplication::notify(receiver, event);
        if (event->type() == QEvent::MetaCall) {
            ++handOffs;
            if (Milliseconds(Clock::now() - paintEnded) < 0.2)
                ++handOffsAfterPaint;
        }
        rowAppended = false;
        const auto start = Clock::now();
        const bool handled = QApplication::notify(receiver, event);
        if (rowAppended)
            rowTimes.push_back(Milliseconds(Clock::now() - start));
        return handled;
    }
};

void Serve(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

double Quantile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::size_t(share * double(values.size() - 1))];
}

template <typename F> double TimeOf(F&& f) {
    const auto start = Clock::now();
    f();
    return Milliseconds(Clock::now() - start);
}

// Opens the simulator's line and connects the link to it, as the main window does.
bool ConnectTo(zrt::link::CommLink& link, const QString& port) {
    auto line = std::make_unique<zrt::platform::PosixSerialPort>();
    if (!line->open(port.toStdString(), zrt::platform::ControllerLine)) {
        std::fprintf(stderr, "port: %s\n", line->lastErrorText().c_str());
        return false;
    }
    link.SetSyncIndex(static_cast<int>(zrt::link::SyncType::Net));
    if (!link.Connect(std::move(line), zrt::link::ConnectionInfo{"zrt-sim", "9600", "A5A5"}))
        return false;
    link.SetProfileApplied();
    Serve(100ms);
    return true;
}

void Disconnect(zrt::link::CommLink& link) {
    link.RequestTermination();
    while (link.IsConnected())
        Serve(10ms);
}

// The window as the program sets it up, with every third key holder named.
void SetUp(zrt::events::TForm25& window) {
    window.Chain().SetClockSwitch([] { return true; });
    window.Chain().SetNameLookup([](int key) {
        return key % 3 == 0 ? QStringLiteral("Потребител номер %1").arg(key) : QString();
    });
}

// Presses `read` and serves the event loop until the window's chain has ended (or dropped its
// command); the seconds from the press.
double ReadUntilEnded(zrt::events::TForm25& window, QAbstractButton* read) {
    QEventLoop loop;
    QObject::connect(&window.Chain(), &zrt::events::EventReadChain::Ended, &loop,
                     &QEventLoop::quit);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (!window.Chain().Waiting())
            loop.quit();
    });
    watch.start(1000);
    const auto start = Clock::now();
    read->click();
    loop.exec();
    return Milliseconds(Clock::now() - start) / 1000.0;
}

bool Read(TimingApplication& app, const char* name, const QStringList& simArguments) {
    zrt::testsim::SimProcess simulator(
        simArguments + QStringList{"--events", "10002", "--seed", "1", "--turnaround", "0"});
    if (!simulator.IsReady()) {
        std::fprintf(stderr, "zrt-sim: %s\n", qPrintable(simulator.ErrorText()));
        return false;
    }
    zrt::link::CommHistory history;
    zrt::link::CommLink link(history);
    if (!ConnectTo(link, simulator.LinkPath()))
        return false;

    bool ok = true;
    {
        zrt::events::TForm25 window(link, [] { return true; });
        SetUp(window);
        QObject::connect(&window.Table(), &QAbstractItemModel::rowsInserted,
                         [&app] { app.rowAppended = true; });
        window.show();
        Serve(200ms);

        app.timed = &link;
        app.rowTimes.clear();
        app.rowTimes.reserve(Records);
        const double cpuBefore = CpuSeconds();
        const double elapsed = ReadUntilEnded(window, window.SpeedButton1);
        const double cpu = CpuSeconds() - cpuBefore;
        app.timed = nullptr;

        const int rows = window.Table().Count();
        const double floor = Records * (RequestBytes + ReplyBytes) * BitsPerByte / Baud;
        std::printf("%s: whole-memory read, %d commands 32, %d rows\n", name,
                    window.Chain().ReadedAddress() + 1, rows);
        if (rows != Records) {
            std::fprintf(stderr, "  the read ended early; the history ends:\n");
            const auto& lines = history.Lines();
            for (auto line = lines.size() > 12 ? lines.end() - 12 : lines.begin();
                 line != lines.end(); ++line)
                std::fprintf(stderr, "    %s\n", qPrintable(*line));
            ok = false;
        }
        std::printf("  wire floor %.3f s, elapsed %.3f s, ratio %.4f (goal <= 1.02 paced)\n", floor,
                    elapsed, elapsed / floor);
        std::printf("  main thread per appended row (the decode hand-off): median %.3f ms, 99%% "
                    "%.3f ms, longest %.3f ms\n",
                    Quantile(app.rowTimes, 0.5), Quantile(app.rowTimes, 0.99),
                    Quantile(app.rowTimes, 1.0));
        std::printf("  CPU of the process during the read: %.3f s (%.1f %% of the elapsed time)\n",
                    cpu, 100.0 * cpu / elapsed);
        std::printf("  peak resident memory after the read: %.1f MB (goal < 60 MB), history %d "
                    "lines\n",
                    PeakMegabytes(), history.Count());

        const double show = TimeOf([&] {
            window.hide();
            window.show();
            window.StringGrid1->scrollToTop();
            window.StringGrid1->repaint();
        });
        QTemporaryDir folder;
        const QString path = folder.filePath("Log.csv");
        QString error;
        const double save = TimeOf([&] {
            if (!zrt::events::SaveEventLog(path, window.Table().Rows(), &error))
                std::fprintf(stderr, "save: %s\n", qPrintable(error));
        });
        std::size_t loaded = 0;
        const double load = TimeOf([&] { loaded = zrt::events::LoadEventLog(path).rows.size(); });
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&window.Table());
        const double sort = TimeOf([&] { proxy.sort(zrt::events::ColumnName); });
        std::printf("  %d rows: show and paint %.1f ms, save %.1f ms, load %.1f ms (%zu rows), "
                    "sort by name through a proxy %.1f ms\n",
                    rows, show, save, load, loaded, sort);
    }
    Disconnect(link);
    return ok;
}

// --- The window beside zrt, last N events -----------------------------------------------------

constexpr int PointerRequestBytes = 6; // A5 A5, header, 33, 00, sum
constexpr int PointerReplyBytes = 6;   // 55 A5, header, the pointer (2), sum

// The wire's time for a last-N read: the pointer, then records pointer − N to the pointer (the
// one at the pointer holds no event and ends the read).
double LastFloorSeconds(int count) {
    const double bytes =
        PointerRequestBytes + PointerReplyBytes + (count + 1) * (RequestBytes + ReplyBytes);
    return bytes * BitsPerByte / Baud;
}

// The window's read of the last `count` events, from the press to the chain's end; negative when
// it did not read them all.
double WindowLastRead(TimingApplication& app, const QString& port, int count) {
    zrt::link::CommHistory history;
    zrt::link::CommLink link(history);
    if (!ConnectTo(link, port))
        return -1;
    double seconds = -1;
    {
        zrt::events::TForm25 window(link, [] { return true; });
        SetUp(window);
        window.show();
        Serve(300ms);
        window.Edit1->setText(QString::number(count));
        app.timed = &link;
        app.painted = &window;
        app.ResetCounts();
        seconds = ReadUntilEnded(window, window.SpeedButton6);
        app.timed = nullptr;
        app.painted = nullptr;
        std::printf("  window: %d paints, %.0f ms of the main thread, longest %.1f ms; %d of %d "
                    "hand-offs taken up right after a paint\n",
                    app.paints, app.paintMs, app.longestPaintMs, app.handOffsAfterPaint,
                    app.handOffs);
        if (window.Table().Count() != count) {
            std::fprintf(stderr, "window: %d rows of %d\n", window.Table().Count(), count);
            seconds = -1;
        }
    }
    Disconnect(link);
    return seconds;
}

// zrt's read of the last `count` events as it reports it; negative on failure.
double ZrtLastRead(const QString& port, int count) {
    QTemporaryDir folder;
    QProcess zrt;
    zrt.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    zrt.start(QStringLiteral(ZRT_EXECUTABLE),
              {"events", "--port", port, "--last", QString::number(count), "--json", "--output",
               folder.filePath("events.csv"), "--data-dir", folder.filePath("data")});
    zrt.waitForFinished(-1);
    const QJsonObject result = QJsonDocument::fromJson(zrt.readAllStandardOutput()).object();
    if (zrt.exitCode() != 0 || result.value("records").toInt() != count) {
        std::fprintf(stderr, "zrt ended with status %d, %d records\n", zrt.exitCode(),
                     result.value("records").toInt());
        return -1;
    }
    return result.value("seconds").toDouble();
}

bool SideBySide(TimingApplication& app, int count, int rounds) {
    zrt::testsim::SimProcess simulator(
        {"--events", QString::number(count), "--seed", "1", "--turnaround", "0"});
    if (!simulator.IsReady()) {
        std::fprintf(stderr, "zrt-sim: %s\n", qPrintable(simulator.ErrorText()));
        return false;
    }
    const double floor = LastFloorSeconds(count);
    std::printf("last %d events, paced: wire floor %.3f s\n", count, floor);
    std::vector<double> differences;
    for (int round = 1; round <= rounds; ++round) {
        const double window = WindowLastRead(app, simulator.LinkPath(), count);
        const double zrt = ZrtLastRead(simulator.LinkPath(), count);
        if (window < 0 || zrt < 0) {
            // A busy machine can spoil an exchange; the link does not repeat it.
            std::printf("  round %d: a read broke off, left out\n", round);
            continue;
        }
        differences.push_back(window / floor - zrt / floor);
        std::printf("  round %d: window %.3f s (%.4f), zrt %.3f s (%.4f), window - zrt %+.4f\n",
                    round, window, window / floor, zrt, zrt / floor, differences.back());
        std::fflush(stdout);
    }
    if (differences.empty())
        return false;
    std::printf("  window - zrt over %zu rounds: median %+.4f, largest %+.4f (goal <= 0.005)\n",
                differences.size(), Quantile(differences, 0.5), Quantile(differences, 1.0));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    TimingApplication app(argc, argv);
    QStringList which = app.arguments().mid(1);
    if (which.value(0) == QStringLiteral("last")) {
        const int count = which.size() > 1 ? which[1].toInt() : 999;
        const int rounds = which.size() > 2 ? which[2].toInt() : 3;
        if (count <= 0 || rounds <= 0) {
            std::fprintf(stderr, "usage: event_bench last [N] [ROUNDS]\n");
            return 2;
        }
        return SideBySide(app, count, rounds) ? 0 : 1;
    }
    if (which.isEmpty())
        which = {"unpaced"};
    bool ok = true;
    for (const QString& mode : which) {
        if (mode == "paced") {
            ok = Read(app, "paced", {}) && ok;
        } else if (mode == "unpaced") {
            ok = Read(app, "unpaced", {"--no-pacing"}) && ok;
        } else {
            std::fprintf(stderr, "usage: event_bench [paced|unpaced]...\n");
            return 2;
        }
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
