// Prints the command engine's figures against zrt-sim on a pseudo-terminal, through the real
// serial port and the real communication thread:
//   paced    2,000 exchanges of 21 at 9600 baud: elapsed time against the wire floor;
//   unpaced  20,000 exchanges without pacing: the software overhead of one exchange;
//   idle     the CPU of this process over 20 s connected and idle, on a Net and an IButton line.
// Usage: link_bench [paced|unpaced|idle]... (all three without arguments).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include "CommHistory.h"
#include "CommLink.h"
#include "PosixSerialPort.h"
#include "RawLine.h"
#include "SimProcess.h"
#include "SyncType.h"

namespace {

using namespace std::chrono_literals;
using zrt::link::CommHistory;
using zrt::link::CommLink;
using zrt::link::ConnectionInfo;
using zrt::link::DecoderRow;
using zrt::link::SyncType;
using Clock = std::chrono::steady_clock;

// 21 and its reply: A5 A5 11 21 00 84, then 55 A5 2D and four data bytes and the sum.
constexpr int RequestBytes = 6;
constexpr int ReplyBytes = 8;
constexpr double BitsPerByte = 11.0; // start, 8 data, 2 stop
constexpr double Baud = 9600.0;
// No completion for this long: the exchange failed.
constexpr auto StallTime = 3s;

// Serves the main thread (the engine's hand-offs) for a while.
void Serve(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// A link connected to a running simulator.
class Session {
public:
    Session(const QStringList& simArguments, SyncType sync) : simulator_(simArguments) {
        if (!simulator_.IsReady()) {
            std::fprintf(stderr, "zrt-sim: %s\n", qPrintable(simulator_.ErrorText()));
            return;
        }
        auto port = std::make_unique<zrt::platform::PosixSerialPort>();
        if (!port->open(simulator_.LinkPath().toStdString(), zrt::platform::ControllerLine)) {
            std::fprintf(stderr, "port: %s\n", port->lastErrorText().c_str());
            return;
        }
        link.SetSyncIndex(static_cast<int>(sync));
        link.Decoder().RegisterRow(0x21, DecoderRow{4, {}});
        ok_ = link.Connect(std::move(port), ConnectionInfo{"zrt-sim", "9600", "A5A5"});
        // As once a controller is identified: the thread no longer re-detects the line type.
        // Every connection starts without it, so it is set after Connect().
        link.SetProfileApplied();
        Serve(100ms);
    }
    ~Session() {
        link.RequestTermination();
        while (link.IsConnected()) {
            Serve(10ms);
        }
    }
    bool Ok() const { return ok_; }

    // Runs count exchanges of 21 back to back (each completion submits the next) and keeps the
    // start and the time of each completion in done. The engine drops a failed exchange without
    // its completion, which ends the chain: false, and the history's last lines say why.
    bool Chain(int count, std::vector<Clock::time_point>& done) {
        done.clear();
        done.reserve(static_cast<std::size_t>(count) + 1);
        QEventLoop loop;
        QTimer stalled;
        stalled.setSingleShot(true);
        QObject::connect(&stalled, &QTimer::timeout, &loop, &QEventLoop::quit);
        std::function<void(const std::string&)> next = [&](const std::string&) {
            done.push_back(Clock::now());
            if (static_cast<int>(done.size()) == count + 1) {
                loop.quit();
                return;
            }
            stalled.start(StallTime);
            link.SubmitCommand(link.AddressBytes(), {0x00}, 0x21, next);
        };
        done.push_back(Clock::now());
        stalled.start(StallTime);
        link.SubmitCommand(link.AddressBytes(), {0x00}, 0x21, next);
        loop.exec();
        if (static_cast<int>(done.size()) == count + 1) {
            return true;
        }
        std::fprintf(stderr, "exchange %zu of %d failed; the history ends:\n", done.size(), count);
        const auto& lines = history.Lines();
        for (auto line = lines.size() > 12 ? lines.end() - 12 : lines.begin(); line != lines.end();
             ++line) {
            std::fprintf(stderr, "  %s\n", qPrintable(*line));
        }
        return false;
    }

    CommHistory history;
    CommLink link{history};

private:
    zrt::testsim::SimProcess simulator_;
    bool ok_ = false;
};

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The time of each exchange of a chain in milliseconds, shortest first.
std::vector<double> SortedExchangeTimes(const std::vector<Clock::time_point>& done) {
    std::vector<double> each;
    for (std::size_t i = 1; i < done.size(); ++i) {
        each.push_back(Seconds(done[i] - done[i - 1]) * 1000.0);
    }
    std::sort(each.begin(), each.end());
    return each;
}

double Quantile(const std::vector<double>& sorted, double share) {
    return sorted[std::size_t(share * double(sorted.size() - 1))];
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The same exchanges straight on the line, without the engine: what the simulator and the
// pseudo-terminal alone add to the wire time.
double RawRatio(int exchanges) {
    zrt::testsim::SimProcess simulator({"--turnaround", "0"});
    zrt::testsim::RawLine line(simulator.LinkPath().toStdString());
    if (!simulator.IsReady() || !line.IsOpen()) {
        return 0.0;
    }
    const zrt::testsim::Bytes request{0xA5, 0xA5, 0x11, 0x21, 0x00, 0x84};
    const auto start = Clock::now();
    for (int i = 0; i < exchanges; ++i) {
        line.Discard();
        line.Write(request);
        line.Read(RequestBytes + ReplyBytes, 2s);
    }
    const double floor = exchanges * (RequestBytes + ReplyBytes) * BitsPerByte / Baud;
    return Seconds(Clock::now() - start) / floor;
}

bool Paced() {
    constexpr int Exchanges = 2000;
    constexpr int RawExchanges = 500;
    Session session({"--turnaround", "0"}, SyncType::Net);
    if (!session.Ok()) {
        return false;
    }
    std::vector<Clock::time_point> done;
    if (!session.Chain(Exchanges, done)) {
        return false;
    }
    const double elapsed = Seconds(done.back() - done.front());
    const double floor = Exchanges * (RequestBytes + ReplyBytes) * BitsPerByte / Baud;
    std::printf("paced: %d exchanges of 21 (%d + %d bytes each), zrt-sim --turnaround 0\n",
                Exchanges, RequestBytes, ReplyBytes);
    std::printf("  wire floor %.3f s, elapsed %.3f s, ratio %.4f (goal <= 1.02)\n", floor, elapsed,
                elapsed / floor);
    // The median shows what the link adds to every exchange; a shared machine's scheduling
    // hiccups show in the tail and move the ratio from run to run.
    const std::vector<double> each = SortedExchangeTimes(done);
    const double wire = 1000.0 * floor / Exchanges;
    std::printf(
        "  per exchange above its wire time: median %.3f ms, 99%% %.3f ms, longest %.3f ms\n",
        Quantile(each, 0.5) - wire, Quantile(each, 0.99) - wire, each.back() - wire);
    std::printf("  without the engine (%d exchanges on the bare line): ratio %.4f\n", RawExchanges,
                RawRatio(RawExchanges));
    return true;
}

bool Unpaced() {
    constexpr int Exchanges = 20000;
    Session session({"--no-pacing", "--turnaround", "0"}, SyncType::Net);
    if (!session.Ok()) {
        return false;
    }
    std::vector<Clock::time_point> done;
    if (!session.Chain(Exchanges, done)) {
        return false;
    }
    const std::vector<double> each = SortedExchangeTimes(done);
    std::printf("unpaced: %d exchanges of 21, zrt-sim --no-pacing --turnaround 0\n", Exchanges);
    std::printf("  per exchange: median %.3f ms (goal <= 0.3), 90%% %.3f ms, 99%% %.3f ms, "
                "total %.3f s\n",
                Quantile(each, 0.5), Quantile(each, 0.9), Quantile(each, 0.99),
                Seconds(done.back() - done.front()));
    return true;
}

bool Idle(const char* name, const QStringList& simArguments, SyncType sync, double goal) {
    constexpr auto Time = 20s;
    Session session(simArguments, sync);
    if (!session.Ok()) {
        return false;
    }
    const double cpuBefore = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    Serve(Time);
    const double cpu = CpuSeconds() - cpuBefore;
    const double share = 100.0 * cpu / (double(wall.nsecsElapsed()) / 1e9);
    std::printf("idle %s: CPU of this process over %lld s connected: %.3f s, %.2f %% of a core "
                "(goal < %.0f %%)\n",
                name, static_cast<long long>(Time.count()), cpu, share, goal);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList which = app.arguments().mid(1);
    if (which.isEmpty()) {
        which = {"paced", "unpaced", "idle"};
    }
    bool ok = true;
    for (const QString& bench : which) {
        if (bench == "paced") {
            ok = Paced() && ok;
        } else if (bench == "unpaced") {
            ok = Unpaced() && ok;
        } else if (bench == "idle") {
            ok = Idle("Net", {"--sync", "net"}, SyncType::Net, 1) && ok;
            ok = Idle("IButton", {"--sync", "ibutton"}, SyncType::IButton, 1) && ok;
        } else {
            std::fprintf(stderr, "usage: link_bench [paced|unpaced|idle]...\n");
            return 2;
        }
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
