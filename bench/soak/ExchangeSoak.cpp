// Single exchanges through the real command engine (slot table, communication thread, serial port
// on a pseudo-terminal) against zrt-sim spoiling a share of them with every kind of fault; one to
// three commands wait in the slot table at a time. Checked: every exchange ends, completed or
// failed, within a bound; a completed one has run its completion action exactly once and got the
// reply its command always gets; a failed one has run none and left its frame and its failed
// check in the history; every exchange the simulator spoiled ended failed; after the last failure
// exchanges complete again and the link is still connected.
#include "SimProcess.h"
#include "SoakParts.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"
#include "link/core/SyncType.h"
#include "platform/PosixSerialPort.h"
#include "protocol/FrameCodec.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace zrt::soak {

namespace {

using namespace std::chrono_literals;

// The commands sent: reads whose replies never change while the soak runs.
struct Probe {
    const char* name;
    std::uint8_t command;
    protocol::Bytes payload;
    int replyBytes;
};

const std::array<Probe, 6> Probes{{
    {"20", 0x20, {0x00}, 4},
    {"21", 0x21, {0x00}, 4},
    {"22", 0x22, {0x00}, 2},
    {"23", 0x23, {0x00}, 2},
    {"02/07", 0x02, {0x07}, 2},
    {"02/10", 0x02, {0x10}, 2},
}};

// From its submission, the commands ahead of it and their failed checks included.
constexpr auto ExchangeBound = 20s;
constexpr auto MainThreadBound = 60s;
constexpr int MostInFlight = 3;
// Sent one by one after the planned exchanges while the last one failed.
constexpr int MostExtra = 100;
constexpr char PingFrameHex[] = "A5A500B6";

enum class Outcome { InFlight, Completed, Failed };

struct Exchange {
    int probe = 0;
    int slot = -1;
    QString frameHex;
    std::size_t historyFrom = 0;
    Clock::time_point submitted;
    int completions = 0;
    Outcome outcome = Outcome::InFlight;
    // The history line of its failed check ("ErrorNumber: 2:A5").
    QString failure;
};

struct ProbeCounts {
    int sent = 0;
    int completed = 0;
    int failed = 0;
};

void RegisterProbeRows(link::ReplyDecoder& decoder) {
    for (const Probe& probe : Probes) {
        const link::DecoderRow row{probe.replyBytes, {}};
        if (probe.command == 0x02)
            decoder.RegisterRow(probe.command, probe.payload[0], row);
        else
            decoder.RegisterRow(probe.command, row);
    }
}

// The exchanges of one connection. The link tells of a failed exchange only by freeing its slot
// without running its completion action; it is looked for before every submission (only a
// submission reuses a slot) and before every completion (so that exchanges end in the order
// they went out on the line).
class ExchangeRun {
public:
    ExchangeRun(link::CommLink& link, std::uint64_t seed, Violations& violations)
        : link_(link), random_(seed), violations_(violations) {}

    // Sends `count` more exchanges and serves them until each has ended (or one hangs). The
    // serving re-arms the watchdog: a blocked main thread ends the program.
    void Send(int count, Watchdog& watchdog, qint64 simulatorPid);
    bool Hung() const { return hung_; }
    bool LastFailed() const {
        return !wireOrder_.empty() && exchanges_[wireOrder_.back()].outcome == Outcome::Failed;
    }
    int ErrorSteps() const { return errorSteps_; }

    // Matches the simulator's request frames with the exchanges in the order they went out.
    void CheckFaults(const SimLog& log);
    void Report(Clock::duration elapsed, int planned) const;

private:
    void TopUp();
    void Submit();
    void OnCompleted(int id, const std::string& replyHex);
    // Ends the exchanges whose slot was freed without their completion action.
    void SweepFailed();
    void CheckHang();
    void End(int id, Outcome outcome);
    // The first line starting with `tag` between the exchange's frame and the next one sent.
    QString HistoryLine(const Exchange& exchange, const QString& tag) const;
    QString Name(int id) const;

    link::CommLink& link_;
    std::mt19937_64 random_;
    Violations& violations_;
    std::vector<Exchange> exchanges_;
    std::vector<int> inFlight_;
    // Ended exchanges in the order they ended, which is the order they went out on the line.
    std::vector<int> wireOrder_;
    std::array<ProbeCounts, Probes.size()> counts_{};
    std::array<std::string, Probes.size()> replies_;
    int planned_ = 0;
    int target_ = 1;
    bool hung_ = false;
    int errorSteps_ = 0;
    int unreadable_ = 0;
    Clock::duration longest_{};
    int faultedFailures_ = 0;
    // Failed exchanges the simulator did not spoil, by the check that failed.
    std::map<QString, int> unfaulted_;
    int faultsOnPings_ = 0;
    int reportedFaults_ = 0;
    QString faultKinds_;
    QString matchNote_;
};

void ExchangeRun::Send(int count, Watchdog& watchdog, qint64 simulatorPid) {
    planned_ += count;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(50);
    const auto done = [this] {
        return hung_ || (exchanges_.size() == std::size_t(planned_) && inFlight_.empty());
    };
    QObject::connect(&tick, &QTimer::timeout, [&] {
        watchdog.Arm(QStringLiteral("serving the exchanges"), MainThreadBound, simulatorPid);
        TopUp();
        CheckHang();
        if (done())
            loop.quit();
    });
    TopUp();
    if (done())
        return;
    tick.start();
    loop.exec();
}

void ExchangeRun::TopUp() {
    SweepFailed();
    while (exchanges_.size() < std::size_t(planned_) && int(inFlight_.size()) < target_)
        Submit();
}

void ExchangeRun::Submit() {
    const int id = int(exchanges_.size());
    Exchange exchange;
    exchange.probe = std::uniform_int_distribution<int>(0, Probes.size() - 1)(random_);
    const Probe& probe = Probes[std::size_t(exchange.probe)];
    exchange.frameHex = QString::fromStdString(protocol::BytesToHex(
        protocol::BuildFrame(probe.command, link_.AddressBytes(), probe.payload)));
    exchange.historyFrom = std::size_t(link_.History().Count());
    exchange.submitted = Clock::now();
    exchanges_.push_back(exchange);
    ++counts_[std::size_t(exchange.probe)].sent;
    const int slot =
        link_.SubmitCommand(link_.AddressBytes(), probe.payload, probe.command,
                            [this, id](const std::string& replyHex) { OnCompleted(id, replyHex); });
    if (slot < 0) {
        violations_.Add(Name(id) + " was refused: " + link_.History().Lines().back());
        exchanges_[std::size_t(id)].outcome = Outcome::Failed;
        return;
    }
    exchanges_[std::size_t(id)].slot = slot;
    inFlight_.push_back(id);
}

void ExchangeRun::OnCompleted(int id, const std::string& replyHex) {
    SweepFailed();
    Exchange& exchange = exchanges_[std::size_t(id)];
    if (++exchange.completions > 1 || exchange.outcome != Outcome::InFlight) {
        violations_.Add(Name(id) +
                        QString(" ran its completion action (%1 times) after it had %2")
                            .arg(exchange.completions)
                            .arg(exchange.outcome == Outcome::Failed ? "failed" : "completed"));
        return;
    }
    End(id, Outcome::Completed);
    std::string& expected = replies_[std::size_t(exchange.probe)];
    if (expected.empty())
        expected = replyHex;
    else if (replyHex != expected)
        violations_.Add(Name(id) + " completed with the reply " + QString::fromStdString(replyHex) +
                        ", not " + QString::fromStdString(expected));
    TopUp();
}

void ExchangeRun::SweepFailed() {
    const std::vector<int> inFlight = inFlight_;
    for (const int id : inFlight) {
        Exchange& exchange = exchanges_[std::size_t(id)];
        if (link_.Slots().Slot(exchange.slot).status != link::SlotStatus::Free)
            continue;
        exchange.failure = HistoryLine(exchange, QStringLiteral("ErrorNumber:"));
        if (!exchange.failure.isEmpty())
            ++errorSteps_;
        // A reply too short for its row is dropped with a line of its own.
        else if (!HistoryLine(exchange, QStringLiteral("Unreadable")).isEmpty())
            ++unreadable_;
        else
            violations_.Add(Name(id) + " failed without its frame and its check in the history");
        End(id, Outcome::Failed);
    }
}

void ExchangeRun::CheckHang() {
    for (const int id : inFlight_) {
        if (Clock::now() - exchanges_[std::size_t(id)].submitted > ExchangeBound) {
            violations_.Add(Name(id) +
                            QString(" did not end within %1 s").arg(ExchangeBound.count()));
            hung_ = true;
            return;
        }
    }
}

void ExchangeRun::End(int id, Outcome outcome) {
    Exchange& exchange = exchanges_[std::size_t(id)];
    exchange.outcome = outcome;
    std::erase(inFlight_, id);
    wireOrder_.push_back(id);
    ProbeCounts& counts = counts_[std::size_t(exchange.probe)];
    ++(outcome == Outcome::Completed ? counts.completed : counts.failed);
    longest_ = std::max(longest_, Clock::now() - exchange.submitted);
    target_ = std::uniform_int_distribution<int>(1, MostInFlight)(random_);
}

QString ExchangeRun::HistoryLine(const Exchange& exchange, const QString& tag) const {
    const auto& lines = link_.History().Lines();
    const QString sent = u':' + QString::number(exchange.slot) + u':' + exchange.frameHex;
    bool sentSeen = false;
    for (auto line = lines.begin() + std::ptrdiff_t(exchange.historyFrom); line != lines.end();
         ++line) {
        const bool sendOut = line->startsWith(QStringLiteral("SendOut"));
        if (!sentSeen)
            sentSeen = sendOut && line->endsWith(sent);
        else if (line->startsWith(tag))
            return *line;
        else if (sendOut)
            break;
    }
    return {};
}

QString ExchangeRun::Name(int id) const {
    return QString("exchange %1 (%2)")
        .arg(id + 1)
        .arg(Probes[std::size_t(exchanges_[std::size_t(id)].probe)].name);
}

void ExchangeRun::CheckFaults(const SimLog& log) {
    reportedFaults_ = int(log.faults.size());
    faultKinds_ = log.FaultsByKind();
    std::size_t next = 0;
    for (const auto& [number, frameHex] : log.requests) {
        const bool faulted = log.faults.contains(number);
        if (frameHex == PingFrameHex) {
            faultsOnPings_ += faulted ? 1 : 0;
            continue;
        }
        if (next == wireOrder_.size() || exchanges_[std::size_t(wireOrder_[next])].frameHex !=
                                             QString::fromStdString(frameHex)) {
            matchNote_ = QString("the simulator's frames and the exchanges part at #%1; faults "
                                 "are matched up to there")
                             .arg(number);
            return;
        }
        const int id = wireOrder_[next++];
        if (!faulted) {
            const Exchange& exchange = exchanges_[std::size_t(id)];
            if (exchange.outcome == Outcome::Failed)
                ++unfaulted_[exchange.failure.section(u':', 0, 1)];
            continue;
        }
        if (exchanges_[std::size_t(id)].outcome == Outcome::Completed)
            violations_.Add(Name(id) +
                            QString(" completed although the simulator spoiled it (#%1, %2)")
                                .arg(number)
                                .arg(QString::fromStdString(log.faults.at(number))));
        else
            ++faultedFailures_;
    }
    if (next != wireOrder_.size())
        matchNote_ = QString("the simulator logged %1 fewer frames than the exchanges that ended")
                         .arg(wireOrder_.size() - next);
}

void ExchangeRun::Report(Clock::duration elapsed, int planned) const {
    int completed = 0;
    int failed = 0;
    QStringList perCommand;
    for (std::size_t p = 0; p < Probes.size(); ++p) {
        completed += counts_[p].completed;
        failed += counts_[p].failed;
        perCommand << QString("%1 %2/%3/%4")
                          .arg(Probes[p].name)
                          .arg(counts_[p].sent)
                          .arg(counts_[p].completed)
                          .arg(counts_[p].failed);
    }
    std::printf("  sent %zu (%d planned, %zu more after a failed last one), completed %d, "
                "failed %d, elapsed %.1f s\n",
                exchanges_.size(), planned, exchanges_.size() - std::size_t(planned), completed,
                failed, Seconds(elapsed));
    std::printf("  per command, sent/completed/failed: %s\n", qPrintable(perCommand.join(", ")));
    std::printf("  faults the simulator reported: %d (%s), %d of them on pings\n", reportedFaults_,
                qPrintable(faultKinds_), faultsOnPings_);
    QStringList checks;
    for (const auto& [check, count] : unfaulted_)
        checks << QString("%1 with %2").arg(count).arg(check);
    std::printf("  failed exchanges the simulator had spoiled: %d; failed with no fault injected: "
                "%d (%s); dropped as unreadable: %d\n",
                faultedFailures_, failed - faultedFailures_ - unreadable_,
                checks.isEmpty() ? "none" : qPrintable(checks.join(", ")), unreadable_);
    if (!matchNote_.isEmpty())
        std::printf("  note: %s\n", qPrintable(matchNote_));
    std::printf("  longest exchange from submission to its end: %.2f s (bound %lld s)\n",
                Seconds(longest_), static_cast<long long>(ExchangeBound.count()));
}

void Serve(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

bool RunExchangeSoak(const SoakOptions& options, Watchdog& watchdog) {
    std::printf("exchanges: %d through the command engine; zrt-sim --fault-rate %g --seed %llu "
                "(net line, paced at 9600 baud), 1 to %d commands in the slot table at a time\n",
                options.exchanges, options.faultRate, static_cast<unsigned long long>(options.seed),
                MostInFlight);
    std::fflush(stdout);
    QTemporaryDir folder;
    const QString logPath = folder.filePath(QStringLiteral("zrt-sim.log"));
    Violations violations;
    link::CommHistory history;
    link::CommLink link(history);
    testsim::SimProcess simulator(FaultyArguments(options, options.seed), logPath);
    auto port = std::make_unique<platform::PosixSerialPort>();
    if (!simulator.IsReady() ||
        !port->open(simulator.LinkPath().toStdString(), platform::ControllerLine)) {
        std::printf("  cannot start: %s%s\n", qPrintable(simulator.ErrorText()),
                    port->lastErrorText().c_str());
        return false;
    }
    int failedExchanges = 0;
    QObject::connect(&link, &link::CommLink::ExchangeFailed, [&] { ++failedExchanges; });
    ExchangeRun run(link, options.seed, violations);
    link.SetSyncIndex(static_cast<int>(link::SyncType::Net));
    RegisterProbeRows(link.Decoder());
    link.Connect(std::move(port), link::ConnectionInfo{"zrt-sim", "9600", "A5A5"});
    link.SetProfileApplied();

    const auto start = Clock::now();
    run.Send(options.exchanges, watchdog, simulator.ProcessId());
    for (int extra = 0; !run.Hung() && run.LastFailed() && extra < MostExtra; ++extra)
        run.Send(1, watchdog, simulator.ProcessId());
    const auto elapsed = Clock::now() - start;
    if (run.LastFailed())
        violations.Add(QString("the link did not carry on: the last exchange failed, %1 more "
                               "after it as well")
                           .arg(MostExtra));
    // The link tells every failed exchange once.
    if (failedExchanges != run.ErrorSteps())
        violations.Add(QString("the link ran its error step %1 times for %2 failed exchanges")
                           .arg(failedExchanges)
                           .arg(run.ErrorSteps()));
    const bool connected = link.IsConnected();
    if (!connected)
        violations.Add(QStringLiteral("the link is no longer connected at the end"));

    link.RequestTermination();
    while (link.IsConnected())
        Serve(10ms);
    watchdog.Disarm();
    simulator.Stop();
    const std::optional<SimLog> log = ReadSimLog(logPath);
    if (log)
        run.CheckFaults(*log);
    else
        violations.Add(QStringLiteral("the simulator's log cannot be read"));
    run.Report(elapsed, options.exchanges);
    std::printf("  link connected at the end: %s\n  violations: %d\n", connected ? "yes" : "no",
                violations.Count());
    std::fflush(stdout);
    return violations.Count() == 0;
}

} // namespace zrt::soak
