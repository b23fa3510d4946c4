/*
 * Carries what the soak's parts have in common: building simulator arguments, parsing its log,
 * counting violations and guarding steps against hangs. The watchdog runs a thread of its own that
 * sleeps until Arm sets a deadline, and Disarm clears it. Both change the shared state under one
 * mutex and then wake the thread, which ends the process if the deadline passes.
 */
#include "SoakSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace zrt::soak {

QStringList FaultyArguments(const SoakOptions& options, std::uint64_t seed) {
    return {"--fault-rate", QString::number(options.faultRate), "--seed", QString::number(seed),
            "--log"};
}

QString SimLog::FaultsByKind() const {
    std::map<std::string, int> counts;
    for (const auto& [number, kind] : faults)
        ++counts[kind];
    QStringList parts;
    for (const auto& [kind, count] : counts)
        parts << QString::fromStdString(kind) + ' ' + QString::number(count);
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

std::optional<SimLog> ReadSimLog(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "zrt-sim: #12 fault noise" fills group 2 and goes to faults[12]; "zrt-sim: #12 <- 5A01"
    // leaves it empty and goes to requests[12]. Other lines are skipped.
    static const QRegularExpression line(
        QStringLiteral("^zrt-sim: #(\\d+) (?:fault (\\S+)|<- ([0-9A-F]+))$"));
    SimLog log;
    while (!file.atEnd()) {
        const QRegularExpressionMatch match =
            line.match(QString::fromLatin1(file.readLine()).trimmed());
        if (!match.hasMatch())
            continue;
        const int number = match.captured(1).toInt();
        if (match.capturedLength(2) > 0)
            log.faults[number] = match.captured(2).toStdString();
        else
            log.requests[number] = match.captured(3).toStdString();
    }
    return log;
}

// Violations 1 to 20 are printed, the 21st prints the note, and later ones only raise the count.
void Violations::Add(const QString& text) {
    ++count_;
    if (count_ <= Printed)
        std::printf("  VIOLATION: %s\n", qPrintable(text));
    else if (count_ == Printed + 1)
        std::printf("  (further violations only counted)\n");
    std::fflush(stdout);
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The thread starts at once, so `thread_` must stay the last member: the mutex and the state that
// Watch reads are then already built.
Watchdog::Watchdog() : thread_([this] { Watch(); }) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the wake-up cannot fall between Watch's test and its wait and
        // leave join blocked.
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void Watchdog::Arm(const QString& step, std::chrono::seconds limit, qint64 simulatorPid) {
    {
        std::lock_guard lock(mutex_);
        deadline_ = Clock::now() + limit;
        step_ = step.toStdString();
        simulatorPid_ = simulatorPid;
    }
    changed_.notify_all();
}

void Watchdog::Disarm() {
    {
        std::lock_guard lock(mutex_);
        deadline_.reset();
    }
    changed_.notify_all();
}

void Watchdog::Watch() {
    std::unique_lock lock(mutex_);
    while (!ending_) {
        if (!deadline_) {
            changed_.wait(lock);
            continue;
        }
        // A copy, because the wait releases the mutex and Arm or Disarm may change `deadline_`
        // meanwhile.
        const Clock::time_point deadline = *deadline_;
        // A timeout counts only if the same deadline still stands; a step disarmed or armed anew
        // just then sends the loop round again.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout &&
            deadline_ == deadline) {
            std::printf("VIOLATION: %s did not end in time: the program hangs\n", step_.c_str());
            std::fflush(stdout);
            if (simulatorPid_ > 0)
                ::kill(static_cast<pid_t>(simulatorPid_), SIGTERM);
            // Leaves without destructors or exit handlers, which the blocked main thread could
            // hold up; hence the explicit flush and kill before it.
            std::_Exit(3);
        }
    }
}

} // namespace zrt::soak
