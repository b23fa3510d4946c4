// Prints the command engine's figures against zrt-sim on a pseudo-terminal, through the real
// serial port and the real communication thread:
//   paced    2,000 exchanges of 21 at 9600 baud: elapsed time against the wire floor, and what
//            the engine adds to a bare loop over the same paced line;
//   unpaced  20,000 exchanges without pacing, beside a bare loop on the same frames: the
//            software overhead of one exchange;
//   idle     the CPU of this process over 20 s connected and idle, on a Net and an IButton line;
//   redetect an IButton controller that is not in communication mode, before a profile is
//            applied, for 10 minutes (--seconds to shorten): the history's lines per second and
//            the resident memory of this process (--history-lines to see the history's bound
//            within that time).
// Usage: link_bench [--seconds N] [--history-lines N] [paced|unpaced|idle|redetect]... (the
// first three without arguments).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include "RawLine.h"
#include "SimProcess.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"
#include "link/core/SyncType.h"
#include "platform/PosixSerialPort.h"

namespace {

using namespace std::chrono_literals;
using zrt::link::CommHistory;
using zrt::link::CommLink;
using zrt::link::ConnectionInfo;
using zrt::link::DecoderRow;
using zrt::link::LinkState;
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

// The main window's part while no controller is identified: the identification step (21, 20
// and a ping) every second, started by what the link tells.
class IdentifyingHost {
public:
    explicit IdentifyingHost(CommLink& link) : link_(link) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { RunIdentificationStep(); });
        QObject::connect(&link, &CommLink::Connected, &timer_, [this] { RunIdentificationStep(); });
        QObject::connect(&link, &CommLink::ExchangeFailed, &timer_, [this] { timer_.start(1s); });
        QObject::connect(&link, &CommLink::Lost, &timer_, [this](bool identifyAgain) {
            if (identifyAgain)
                timer_.start(1s);
        });
        QObject::connect(&link, &CommLink::Closed, &timer_, [this] { timer_.stop(); });
    }

    void RunIdentificationStep() {
        link_.SubmitCommand(link_.AddressBytes(), {0x00}, 0x21);
        link_.SubmitCommand(link_.AddressBytes(), {0x00}, 0x20);
        link_.RequestPing();
        timer_.start(1s);
    }

private:
    CommLink& link_;
    QTimer timer_;
};

// How a session starts: as once the controller is identified and its profile applied (the
// thread no longer re-detects the line type), or as before that, with the main window's
// identification step running.
enum class Start { Identified, Identifying };

// A link connected to a running simulator.
class Session {
public:
    Session(const QStringList& simArguments, SyncType sync, Start start = Start::Identified,
            int historyLines = CommHistory::DefaultCapacity)
        : history(nullptr, historyLines), simulator_(simArguments) {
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
        if (start == Start::Identifying) {
            host_ = std::make_unique<IdentifyingHost>(link);
        }
        ok_ = link.Connect(std::move(port), ConnectionInfo{"zrt-sim", "9600", "A5A5"});
        // Every connection starts without the profile, so it is set after Connect().
        if (start == Start::Identified) {
            link.SetProfileApplied();
        }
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
    std::unique_ptr<IdentifyingHost> host_;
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
// pseudo-terminal alone take. The completion time of each exchange, the start first.
std::vector<Clock::time_point> BareLoop(const QStringList& simArguments, int exchanges) {
    zrt::testsim::SimProcess simulator(simArguments);
    zrt::testsim::RawLine line(simulator.LinkPath().toStdString());
    if (!simulator.IsReady() || !line.IsOpen()) {
        return {};
    }
    const zrt::testsim::Bytes request{0xA5, 0xA5, 0x11, 0x21, 0x00, 0x84};
    std::vector<Clock::time_point> done{Clock::now()};
    for (int i = 0; i < exchanges; ++i) {
        line.Discard();
        line.Write(request);
        line.Read(RequestBytes + ReplyBytes, 2s);
        done.push_back(Clock::now());
    }
    return done;
}

bool Paced() {
    constexpr int Exchanges = 2000;
    constexpr int BareExchanges = 500;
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
    // The same line without the engine: the simulator's own pacing and the pseudo-terminal.
    const std::vector<Clock::time_point> bare = BareLoop({"--turnaround", "0"}, BareExchanges);
    if (bare.size() < 2) {
        return false;
    }
    const std::vector<double> bareEach = SortedExchangeTimes(bare);
    const double bareFloor = BareExchanges * (RequestBytes + ReplyBytes) * BitsPerByte / Baud;
    std::printf("  bare line (%d exchanges without the engine): ratio %.4f, median %.3f ms above "
                "the wire\n",
                BareExchanges, Seconds(bare.back() - bare.front()) / bareFloor,
                Quantile(bareEach, 0.5) - wire);
    std::printf("  the engine above the bare line: median %.3f ms an exchange (goal <= 0.05)\n",
                Quantile(each, 0.5) - Quantile(bareEach, 0.5));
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
    const std::vector<Clock::time_point> bare =
        BareLoop({"--no-pacing", "--turnaround", "0"}, Exchanges);
    if (bare.size() < 2) {
        return false;
    }
    const std::vector<double> bareEach = SortedExchangeTimes(bare);
    std::printf("  bare line, same frames without the engine: median %.3f ms; software overhead "
                "%.3f ms an exchange (goal <= 0.035)\n",
                Quantile(bareEach, 0.5), Quantile(each, 0.5) - Quantile(bareEach, 0.5));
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

// Resident memory of this process in MiB (VmRSS from /proc); 0 where /proc cannot be read.
double ResidentMiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return 0.0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0.0;
}

// A controller that sends its idle bytes but answers nothing: the link stays in "Не е в режим
// на комуникация" (or drops to "Не отговаря" after a failed ping and comes back at the next
// idle byte) and, with no profile applied, re-detects the line type every cycle.
bool Redetect(std::chrono::seconds time, int historyLines) {
    constexpr auto ReportEvery = 60s;
    Session session({"--sync", "ibutton", "--fault", "no-echo"}, SyncType::IButton,
                    Start::Identifying, historyLines);
    if (!session.Ok()) {
        return false;
    }
    std::printf("redetect: IButton line, zrt-sim --sync ibutton --fault no-echo, no profile "
                "applied, %lld s, history capacity %d lines\n",
                static_cast<long long>(time.count()), historyLines);
    const CommHistory& history = session.history;
    const double residentBefore = ResidentMiB();
    // Counted as they come, so that a history that keeps only its last lines is measured alike.
    qint64 appended = 0;
    QObject::connect(&history, &CommHistory::Appended, [&appended] { ++appended; });
    QElapsedTimer wall;
    wall.start();
    for (auto done = 0s; done < time;) {
        const auto step = std::min<std::chrono::seconds>(ReportEvery, time - done);
        Serve(step);
        done += step;
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        std::printf("  %4.0f s: %lld lines written, %.1f lines/s, %d kept, resident %.1f MiB, %s\n",
                    seconds, static_cast<long long>(appended), double(appended) / seconds,
                    history.Count(), ResidentMiB(),
                    qPrintable(zrt::link::LinkStateText(session.link.State())));
        std::fflush(stdout);
    }
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double lines = double(appended);
    const double grown = ResidentMiB() - residentBefore;
    std::printf("  %.0f lines in %.0f s: %.1f lines/s; resident memory grew %.1f MiB "
                "(%.0f bytes a line), %.1f MiB at the end\n",
                lines, seconds, lines / seconds, grown, lines > 0 ? grown * 1048576.0 / lines : 0.0,
                ResidentMiB());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"seconds", "How long redetect runs (default 600).", "N", "600"});
    parser.addOption({"history-lines",
                      "The history's capacity in redetect (default the program's, " +
                          QString::number(CommHistory::DefaultCapacity) + ").",
                      "N", QString::number(CommHistory::DefaultCapacity)});
    parser.addPositionalArgument("benchmark", "paced, unpaced, idle or redetect.");
    parser.process(app);
    QStringList which = parser.positionalArguments();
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
        } else if (bench == "redetect") {
            ok = Redetect(std::chrono::seconds(parser.value("seconds").toInt()),
                          parser.value("history-lines").toInt()) &&
                 ok;
        } else {
            std::fprintf(stderr, "usage: link_bench [--seconds N] [--history-lines N] "
                                 "[paced|unpaced|idle|redetect]...\n");
            return 2;
        }
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
