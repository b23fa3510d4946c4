// What the three parts of the fault soak share: the run's options, the simulator's arguments and
// what its --log said, the list of violations a part found, and a watchdog that ends the whole
// program when a step hangs (a blocked main thread cannot notice its own hang).
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zrt::soak {

using Clock = std::chrono::steady_clock;

struct SoakOptions {
    std::uint64_t seed = 0;
    double faultRate = 0.02;
    int exchanges = 10000;
    int rounds = 200;
    int runs = 3;
};

// The simulator's options for a faulty run whose every frame and fault is logged.
QStringList FaultyArguments(const SoakOptions& options, std::uint64_t seed);

// What the simulator's --log lines said: the request frames it received and the faults it put
// on them, both by exchange number (counted from 1 over every request frame).
struct SimLog {
    std::map<int, std::string> requests;
    std::map<int, std::string> faults;

    // "no-echo 3, noise 5" (kinds in name order), or "none".
    QString FaultsByKind() const;
};

std::optional<SimLog> ReadSimLog(const QString& path);

// The violations a part found: counted, and the first few printed with their detail.
class Violations {
public:
    void Add(const QString& text);
    int Count() const { return count_; }

private:
    static constexpr int Printed = 20;
    int count_ = 0;
};

double Seconds(Clock::duration duration);

// Ends the program with a message when a step armed here has not ended in its time, stopping the
// simulator that the step runs against first.
class Watchdog {
public:
    Watchdog();
    ~Watchdog();

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Arm(const QString& step, std::chrono::seconds limit, qint64 simulatorPid);
    void Disarm();

private:
    void Watch();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Clock::time_point> deadline_;
    std::string step_;
    qint64 simulatorPid_ = 0;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace zrt::soak
