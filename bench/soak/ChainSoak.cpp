// Write and read rounds of the programmable functions, parameters and clock chains, as the
// command-line tool runs them (no widgets), against zrt-sim spoiling a share of the exchanges and
// keeping its configuration in a dump file. Random values are written in each round and read
// back. Checked after every write and read: the chain either completed or was stopped by a
// failed exchange, within a bound; a chain whose status says "Записани" or "Прочетени" holds
// exactly what the simulator's registers hold (a clock read, the simulator's running clock); the
// clock's "changed" notice comes only for a confirmed write; no problem message appears (a fault
// stops a chain silently); and a chain stopped by a fault completes again within a few steps.
#include "SimProcess.h"
#include "SimRegisters.h"
#include "SoakParts.h"
#include "cli/ControllerSession.h"
#include "config/core/ClockChain.h"
#include "config/core/FunctionsChain.h"
#include "config/core/ParametersChain.h"
#include "link/core/SyncType.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <random>

namespace zrt::soak {

namespace {

using namespace std::chrono_literals;
using config::CurrentSettingsStatus;
using config::ParametersStatus;

// A failed exchange ends within a few seconds; a step that runs this long hangs.
constexpr auto StepBound = 60s;
// The watchdog allows 30 s more than this, so the session's own limit runs out first and its error
// can still be printed.
constexpr auto IdentificationTime = 60s;
// Functions 21 to 23 share register 04 with the maintenance window's service requests, which the
// controller carries out and reads back as 0: the soak leaves them off.
constexpr int WrittenFunctions = 21;
// Positions are held as indices 0 to 7. This one count sizes the item list, limits the draws and
// bounds what register 01 may hold to count as a position.
constexpr int KeyPositionCount = 8;
// A functions read counts as completed only with ReadStep() at this value and the status at Read,
// both at once.
constexpr int FunctionsReadEnd = 4;
// The same rule for the parameters, measured by ReadCounter().
constexpr int ParametersReadEnd = 13;
// A chain that a fault stopped this many times in a row is stuck (at a 2 % fault rate, ten stops
// in a row of the longest chain come about once in 10^9 runs).
constexpr int StuckAfterStops = 10;
// The clock record holds whole seconds, and the reply left the simulator a moment before.
constexpr qint64 ClockToleranceMs = 2000;

// Completed means that the step's done() held once the link had settled, Stopped that a failed
// exchange or a problem message ended the wait without it. Hung covers a wait that ran out as well
// as a closed link.
enum class StepEnd { Completed, Stopped, Hung };

// The tallies of one chain over the whole run. Completed and stopped steps are kept apart for
// writes and reads, while the row of stops runs across both.
struct ChainCounts {
    explicit ChainCounts(const char* chain) : name(chain) {}

    // Only the pointer is kept; the names passed in are string literals, which outlive every user.
    const char* name;
    int writesCompleted = 0;
    int writesStopped = 0;
    int readsCompleted = 0;
    int readsStopped = 0;
    // A stopped write followed by a stopped read makes 2; one completed step of either kind sets
    // it back to 0.
    int stopsInARow = 0;
    Violations violations;
};

// Runs a local event loop for the given time, so timers and queued signals are still handled; a
// plain sleep would hold them up.
void Serve(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// Item index 0 carries number 1 and index 7 number 8, so the index drawn for a position is one
// less than the number in its text.
QStringList KeyPositionItems() {
    QStringList items;
    for (int position = 1; position <= KeyPositionCount; ++position)
        items << QStringLiteral("Поз.%1").arg(position);
    return items;
}

// The parameters as the registers 07, 08, 09, 01, 0A, 0C and 0D give them to a read.
config::ParametersEntries EntriesOfRegisters(const SimRegisters& dump) {
    config::ParametersEntries entries;
    entries.doorOpenTime = QString::number(config::DoorOpenSecondsOfRegister(dump.Register(0x07)));
    entries.buzzerTime = QString::number(config::SecondsOfRegister(dump.Register(0x08)));
    entries.unlockButton = dump.Register(0x09) != 0;
    // Register values 0 to 7 are taken as the index; 8 and above become -1, which never equals a
    // position the soak has drawn.
    entries.keyPosition = dump.Register(0x01) < KeyPositionCount ? dump.Register(0x01) : -1;
    entries.relockTime = QString::number(config::SecondsOfRegister(dump.Register(0x0A)));
    // Register 0C is the low byte and 0D the high one: 34 and 12 (hex) give 1234. The shift binds
    // tighter than the bitwise or, so no brackets are needed.
    entries.events = std::uint16_t(dump.Register(0x0C) | dump.Register(0x0D) << 8);
    return entries;
}

// The registers a write of these entries leaves, in the chain's order.
std::array<std::pair<int, std::uint8_t>, 7>
RegistersOfEntries(const config::ParametersEntries& entries) {
    // The way back from EntriesOfRegisters: events 1234 (hex) split into 34 for register 0C and 12
    // for 0D. An entry for which the conversion yields no value is expected as 0.
    return {{
        {0x07, config::DoorOpenTimeValue(entries.doorOpenTime).value.value_or(0)},
        {0x08, config::BuzzerTimeValue(entries.buzzerTime).value.value_or(0)},
        {0x09, entries.unlockButton ? config::UnlockButtonOn : std::uint8_t(0)},
        {0x01, config::KeyPositionValue(entries.keyPosition, KeyPositionCount).value.value_or(0)},
        {0x0A, config::RelockTimeValue(entries.relockTime).value.value_or(0)},
        {0x0C, std::uint8_t(entries.events & 0xFF)},
        {0x0D, std::uint8_t(entries.events >> 8)},
    }};
}

// Always two upper-case digits for a byte: 10 gives "0A".
QString Hex(std::uint8_t value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString ClockText(const QDateTime& clock) {
    return clock.toString(Qt::ISODate);
}

// The date and time are labelled UTC, not converted: 12:00 stays 12:00. No drawn time can then
// fall into a daylight saving gap, and differences are not shifted by one.
QDateTime AsClock(const config::ClockValue& value) {
    return QDateTime(value.date, value.time, Qt::UTC);
}

// Drives the three chains over one session, one step at a time. The chains live through all
// rounds, so each step starts from the state the last one left, including one that a fault cut
// short. The checks trust only what a chain claims in its status or signal and compare that with
// the simulator's dump.
class ChainRounds {
public:
    ChainRounds(cli::ControllerSession& session, QString dumpPath, std::uint64_t seed);

    void Round();
    void Report() const;
    int ViolationCount() const;

private:
    // Runs a write or a read until it has completed or a fault stopped it, and counts it.
    // A write that the link cuts short tells what it wrote: that message is the chain's answer
    // to the fault, not a violation.
    StepEnd RunStep(ChainCounts& counts, const config::WindowChain& chain, bool write,
                    const std::function<void()>& start, const std::function<bool()>& done);
    // Takes only completed and stopped steps; RunStep returns before this call when a step hung.
    void Count(ChainCounts& counts, StepEnd end, bool write);
    std::optional<SimRegisters> Dump(ChainCounts& counts);
    bool AllSlotsFree() const;

    void WriteFunctions();
    void ReadFunctions();
    void CheckFunctions(const char* step);
    void WriteParameters();
    void ReadParameters();
    void CheckParameters(const char* step);
    void WriteClock();
    void ReadClock();

    // Held by reference, and the chains are built on its link: the session must outlive this
    // object.
    cli::ControllerSession& session_;
    QString dumpPath_;
    // One generator serves all the chains, so an extra draw in one step shifts the values of every
    // later step.
    std::mt19937_64 random_;
    config::FunctionsChain functions_;
    config::ParametersChain parameters_;
    config::ClockChain clock_;
    ChainCounts functionCounts_{"functions"};
    ChainCounts parameterCounts_{"parameters"};
    ChainCounts clockCounts_{"clock"};
    // Raised by each ClockRead signal. ReadClock compares it with the count from before its start,
    // so a read that returns the same time as the last one is still noticed.
    int clockReads_ = 0;
    config::ClockValue clockRead_;
    // This computer's time when the signal came, for which the simulator's clock is then worked
    // out.
    QDateTime clockReadAt_;
    int rounds_ = 0;
};

ChainRounds::ChainRounds(cli::ControllerSession& session, QString dumpPath, std::uint64_t seed)
    : session_(session), dumpPath_(std::move(dumpPath)), random_(seed),
      functions_(session.Link(), session.LinkGuard()),
      parameters_(session.Link(), session.LinkGuard()),
      clock_(session.Link(), session.LinkGuard()) {
    parameters_.Open(KeyPositionItems(), 0);
    // The lambda uses this object's fields, and the connection ends with its sender. As clock_ is
    // a member, no signal can arrive after the object has gone.
    QObject::connect(&clock_, &config::ClockChain::ClockRead, [this](const config::ClockValue& v) {
        ++clockReads_;
        clockRead_ = v;
        clockReadAt_ = QDateTime::currentDateTime();
    });
}

// Each write comes before the read of the same chain. A stopped step does not skip the next:
// starting again after a fault is how the soak finds out whether the chain recovers.
void ChainRounds::Round() {
    ++rounds_;
    WriteFunctions();
    ReadFunctions();
    WriteParameters();
    ReadParameters();
    WriteClock();
    ReadClock();
}

// One slot in any state but Free is enough for false, so a command still waiting or under way
// keeps RunStep from judging the chain.
bool ChainRounds::AllSlotsFree() const {
    const link::CommandSlots& table = session_.Link().Slots();
    for (int i = 0; i < link::CommandSlots::Count; ++i) {
        if (table.Slot(i).status != link::SlotStatus::Free)
            return false;
    }
    return true;
}

StepEnd ChainRounds::RunStep(ChainCounts& counts, const config::WindowChain& chain, bool write,
                             const std::function<void()>& start,
                             const std::function<bool()>& done) {
    // Both counts are taken before start(), so a failure or message raised inside that call
    // already ends the wait below.
    const int failures = session_.FailedExchanges();
    const auto problems = session_.Messages().Problems().size();
    start();
    // A fault ends the wait as well as success. A chain that stops silently would otherwise use up
    // the whole bound and look like a hang.
    const bool ended = session_.WaitUntil(
        [&] {
            return done() || session_.FailedExchanges() != failures ||
                   session_.Messages().Problems().size() != problems;
        },
        StepBound);
    // Whatever the chain still had queued is served before its state is looked at.
    const bool settled = session_.WaitUntil([this] { return AllSlotsFree(); }, StepBound);
    // Events still pending when the last slot came free are handled here, before the messages and
    // the status are looked at.
    Serve(20ms);
    // Only a message with exactly this text is let through. It is taken after the link has
    // settled, when a cut write is already known to the chain.
    const QString cutMessage =
        chain.CutWrite() ? config::WriteCutMessage(*chain.CutWrite()) : QString();
    // Starts at the count from before the step, so messages of earlier steps are not reported
    // again.
    for (auto problem = problems; problem < session_.Messages().Problems().size(); ++problem) {
        const QString& text = session_.Messages().Problems()[qsizetype(problem)];
        if (text != cutMessage)
            counts.violations.Add(QString("%1, round %2: the problem message \"%3\"")
                                      .arg(counts.name)
                                      .arg(rounds_)
                                      .arg(text));
    }
    // A closed link counts as a hang even if the step had finished, since no later step could run
    // over it. Such a step adds a violation but enters neither the tallies nor the row of stops.
    if (!ended || !settled || !session_.Link().IsConnected()) {
        counts.violations.Add(QString("%1, round %2: the chain did not end within %3 s%4")
                                  .arg(counts.name)
                                  .arg(rounds_)
                                  .arg(StepBound.count())
                                  .arg(session_.Link().IsConnected() ? "" : ", the link closed"));
        return StepEnd::Hung;
    }
    // Asked again after settling, not taken from the wait: a chain that had a failed exchange but
    // still reached its end counts as completed.
    const StepEnd end = done() ? StepEnd::Completed : StepEnd::Stopped;
    Count(counts, end, write);
    return end;
}

void ChainRounds::Count(ChainCounts& counts, StepEnd end, bool write) {
    if (end == StepEnd::Completed) {
        ++(write ? counts.writesCompleted : counts.readsCompleted);
        counts.stopsInARow = 0;
        return;
    }
    ++(write ? counts.writesStopped : counts.readsStopped);
    // The test is for equality, so one long row gives one violation: the 10th stop reports it, the
    // 11th and 12th do not, and a completed step makes a new report possible.
    if (++counts.stopsInARow == StuckAfterStops) {
        counts.violations.Add(QString("%1, round %2: stopped %3 times in a row: the chain is stuck")
                                  .arg(counts.name)
                                  .arg(rounds_)
                                  .arg(StuckAfterStops));
    }
}

// The file is read afresh on each call, since the simulator goes on writing it. A failed read is
// counted here, so callers only have to skip their comparison.
std::optional<SimRegisters> ChainRounds::Dump(ChainCounts& counts) {
    std::optional<SimRegisters> dump = ReadSimRegisters(dumpPath_);
    if (!dump)
        counts.violations.Add(QStringLiteral("the simulator's register dump cannot be read"));
    return dump;
}

// --- Functions ------------------------------------------------------------------------------

void ChainRounds::WriteFunctions() {
    const config::FunctionBits before = functions_.Functions();
    // A draw can hit the very set the chain already holds; it is repeated until at least one
    // function differs.
    while (functions_.Functions() == before) {
        for (int n = 0; n < WrittenFunctions; ++n)
            functions_.SetFunction(n, std::bernoulli_distribution(0.5)(random_));
    }
    RunStep(
        functionCounts_, functions_, true, [this] { functions_.Write(); },
        [this] { return functions_.Status() == CurrentSettingsStatus::Written; });
    // Checked even after a stopped step: if the status still claims success, that claim must match
    // the registers.
    CheckFunctions("write");
}

void ChainRounds::ReadFunctions() {
    RunStep(
        functionCounts_, functions_, false, [this] { functions_.Read(); },
        [this] {
            return functions_.ReadStep() == FunctionsReadEnd &&
                   functions_.Status() == CurrentSettingsStatus::Read;
        });
    CheckFunctions("read");
}

// Any status other than Written or Read claims nothing about the controller, so there is nothing
// to compare.
void ChainRounds::CheckFunctions(const char* step) {
    const CurrentSettingsStatus status = functions_.Status();
    if (status != CurrentSettingsStatus::Written && status != CurrentSettingsStatus::Read)
        return;
    const std::optional<SimRegisters> dump = Dump(functionCounts_);
    // Without a dump the loop does not run at all. Indices 0, 1 and 2 stand for registers 02, 03
    // and 04.
    for (int index = 0; dump && index < 3; ++index) {
        const std::uint8_t held = config::FunctionRegisterValue(functions_.Functions(), index);
        const std::uint8_t controller = dump->Register(0x02 + index);
        if (held != controller)
            functionCounts_.violations.Add(
                QString("functions, round %1, %2: status \"%3\" with register %4 = %5 in the "
                        "chain and %6 in the controller")
                    .arg(rounds_)
                    .arg(step)
                    .arg(config::CurrentSettingsText(status))
                    .arg(Hex(std::uint8_t(0x02 + index)), Hex(held), Hex(controller)));
    }
}

// --- Parameters -----------------------------------------------------------------------------

void ChainRounds::WriteParameters() {
    // Both ends are included: draw(0, 1) gives 0 or 1.
    const auto draw = [this](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    };
    // All entries are drawn anew until the chain itself reports a change, so a draw equal to the
    // held entries is never written.
    do {
        // The door time goes in steps of 5, from 5 to 1250: a draw of 37 gives "185". The buzzer
        // and relock times take each whole number from 1 to 250.
        parameters_.SetDoorOpenTime(QString::number(5 * draw(1, 250)));
        parameters_.SetBuzzerTime(QString::number(draw(1, 250)));
        parameters_.SetRelockTime(QString::number(draw(1, 250)));
        parameters_.SetUnlockButton(draw(0, 1) == 1);
        parameters_.SetKeyPosition(draw(0, KeyPositionCount - 1));
        for (int k = 0; k < config::EventCount; ++k)
            parameters_.SetEvent(k, draw(0, 1) == 1);
    } while (parameters_.Status() != ParametersStatus::Changed);
    RunStep(
        parameterCounts_, parameters_, true, [this] { parameters_.Write(); },
        [this] { return parameters_.Status() == ParametersStatus::Written; });
    CheckParameters("write");
}

void ChainRounds::ReadParameters() {
    RunStep(
        parameterCounts_, parameters_, false, [this] { parameters_.Read(); },
        [this] {
            return parameters_.ReadCounter() == ParametersReadEnd &&
                   parameters_.Status() == ParametersStatus::Read;
        });
    CheckParameters("read");
}

// The two claims are checked in opposite directions. After a read the dump is turned into entries
// and compared as a whole; after a write the entries are turned into register values, so each
// register that differs gets a violation of its own.
void ChainRounds::CheckParameters(const char* step) {
    const ParametersStatus status = parameters_.Status();
    if (status != ParametersStatus::Written && status != ParametersStatus::Read)
        return;
    const std::optional<SimRegisters> dump = Dump(parameterCounts_);
    if (!dump)
        return;
    const QString failure = QString("parameters, round %1, %2: status \"%3\" ")
                                .arg(rounds_)
                                .arg(step)
                                .arg(config::ParametersStatusText(status));
    if (status == ParametersStatus::Read) {
        if (!(parameters_.Entries() == EntriesOfRegisters(*dump)))
            parameterCounts_.violations.Add(failure +
                                            "with entries other than the controller's registers");
        return;
    }
    for (const auto& [reg, value] : RegistersOfEntries(parameters_.Entries())) {
        if (dump->Register(reg) != value)
            parameterCounts_.violations.Add(
                failure + QString("with register %1 = %2 written and %3 in the controller")
                              .arg(Hex(std::uint8_t(reg)), Hex(value), Hex(dump->Register(reg))));
    }
}

// --- Clock ----------------------------------------------------------------------------------

void ChainRounds::WriteClock() {
    const auto draw = [this](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    };
    // The day stops at 28, which every month has, so each drawn date is valid, February included.
    const config::ClockValue value{QDate(draw(2001, 2099), draw(1, 12), draw(1, 28)),
                                   QTime(draw(0, 23), draw(0, 59), draw(0, 59))};
    // Completion is recognised by a new notice, so the count must be taken before the write
    // starts.
    const auto notices = session_.Messages().Notices().size();
    const StepEnd end = RunStep(
        clockCounts_, clock_, true, [&] { clock_.Write(value); },
        [&] { return session_.Messages().Notices().size() != notices; });
    if (end != StepEnd::Completed)
        return;
    // The simulator writes its dump as it answers F9: its clock then is the value just written.
    const std::optional<SimRegisters> dump = Dump(clockCounts_);
    // Positive when the controller is ahead: 12:00:00 written and 12:00:01 in the dump give 1000,
    // within the tolerance. A missing dump gives 0, which also keeps the message below from using
    // an empty dump.
    const qint64 off = dump ? AsClock(value).msecsTo(dump->clock) : 0;
    if (off < -ClockToleranceMs || off > ClockToleranceMs)
        clockCounts_.violations.Add(
            QString("clock, round %1: \"changed\" for %2 while the controller's clock is %3")
                .arg(rounds_)
                .arg(ClockText(AsClock(value)), ClockText(dump->clock)));
}

void ChainRounds::ReadClock() {
    // Taken before the read starts. If it fails, the read is still run and counted, and only the
    // comparison is left out.
    const std::optional<SimRegisters> dump = Dump(clockCounts_);
    const int reads = clockReads_;
    const StepEnd end = RunStep(
        clockCounts_, clock_, false, [this] { clock_.Read(); },
        [&] { return clockReads_ != reads; });
    if (end != StepEnd::Completed || !dump)
        return;
    // The dump's clock has run on since it was written, so it is asked for its time at the moment
    // the reply was signalled.
    const QDateTime expected = dump->ClockAt(clockReadAt_);
    // Positive when the value read is ahead. An expected 10:00:05.400 against a read 10:00:05
    // gives -400, which the tolerance allows.
    const qint64 off = expected.msecsTo(AsClock(clockRead_));
    if (off < -ClockToleranceMs || off > ClockToleranceMs)
        clockCounts_.violations.Add(QString("clock, round %1: read %2 while the controller's "
                                            "clock was %3")
                                        .arg(rounds_)
                                        .arg(ClockText(AsClock(clockRead_)), ClockText(expected)));
}

// --- Report ---------------------------------------------------------------------------------

void ChainRounds::Report() const {
    // Completed and stopped need not add up to the rounds: with 100 rounds, 97 completed and 2
    // stopped writes, one write hung and shows among the violations.
    for (const ChainCounts* counts : {&functionCounts_, &parameterCounts_, &clockCounts_}) {
        std::printf("  %-10s %d rounds; writes %d completed, %d stopped by a fault; reads %d "
                    "completed, %d stopped by a fault; violations %d\n",
                    counts->name, rounds_, counts->writesCompleted, counts->writesStopped,
                    counts->readsCompleted, counts->readsStopped, counts->violations.Count());
    }
}

int ChainRounds::ViolationCount() const {
    return functionCounts_.violations.Count() + parameterCounts_.violations.Count() +
           clockCounts_.violations.Count();
}

} // namespace

// Starts the simulator, connects a session, runs the rounds and prints the totals. False means
// that the simulator or the connection failed, or that a violation was found; faults and stopped
// steps alone do not fail the soak.
bool RunChainSoak(const SoakOptions& options, Watchdog& watchdog) {
    // The same number seeds the simulator's faults and the values drawn here: with 41 in the
    // options both use 42, the number printed below.
    const std::uint64_t seed = options.seed + 1;
    std::printf("chains: %d write+read rounds of the functions, parameters and clock chains; "
                "zrt-sim --fault-rate %g --seed %llu --dump-registers (net line, paced at 9600 "
                "baud)\n",
                options.rounds, options.faultRate, static_cast<unsigned long long>(seed));
    // Puts the heading out before the long run, even where the output is buffered.
    std::fflush(stdout);
    // The folder is deleted with its contents when this object goes. Declared before the
    // simulator, it outlasts the process that writes into it.
    QTemporaryDir folder;
    const QString dumpPath = folder.filePath(QStringLiteral("registers.txt"));
    const QString logPath = folder.filePath(QStringLiteral("zrt-sim.log"));
    testsim::SimProcess simulator(
        FaultyArguments(options, seed) + QStringList{"--dump-registers", dumpPath}, logPath);
    if (!simulator.IsReady()) {
        std::printf("  cannot start: %s\n", qPrintable(simulator.ErrorText()));
        return false;
    }
    // Declared after the simulator, so on every return the session goes first.
    cli::ControllerSession session;
    watchdog.Arm(QStringLiteral("identification"), IdentificationTime + 30s, simulator.ProcessId());
    // The simulator's line type: no detection, so nothing is remembered in the user's files.
    if (session.OpenLine({simulator.LinkPath(),
                          IdentificationTime,
                          {},
                          {},
                          {},
                          static_cast<int>(link::SyncType::Net),
                          {}}) != cli::ExitOk ||
        session.Identify() != cli::ExitOk) {
        std::printf("  cannot connect: %s\n", qPrintable(session.Error()));
        // Needed on this early return too, or the watchdog would go on counting after the soak has
        // ended.
        watchdog.Disarm();
        return false;
    }
    const auto start = Clock::now();
    int violations = 0;
    {
        // The inner block destroys the chains while the session they were built on still exists;
        // the violation count is copied out before that.
        ChainRounds rounds(session, dumpPath, seed);
        for (int round = 1; round <= options.rounds; ++round) {
            // Armed anew for each round, so the limit applies to one round and not to the whole
            // run.
            watchdog.Arm(QString("chains round %1").arg(round), 6 * StepBound + 60s,
                         simulator.ProcessId());
            rounds.Round();
        }
        watchdog.Disarm();
        rounds.Report();
        violations = rounds.ViolationCount();
        // The chains' rows go with them: the link ends first.
        session.Link().RequestTermination();
        // Waits inside the block, so that the chains are still there while the link closes.
        session.WaitUntil([&] { return !session.Link().IsConnected(); }, 10s);
    }
    const auto elapsed = Clock::now() - start;
    // Stopped before its log is read, so that nothing more is being written to it.
    simulator.Stop();
    const std::optional<SimLog> log = ReadSimLog(logPath);
    // An unreadable log shows as 0 faults with a note and does not change the result. The text
    // behind qPrintable is a temporary that lives until this call has finished.
    std::printf("  faults the simulator reported: %zu (%s); elapsed %.1f s\n  violations: %d\n",
                log ? log->faults.size() : 0,
                log ? qPrintable(log->FaultsByKind()) : "its log cannot be read", Seconds(elapsed),
                violations);
    std::fflush(stdout);
    return violations == 0;
}

} // namespace zrt::soak
