// How long the link takes to notice a pulled adapter: for each line type, a connected and idle
// link to zrt-sim on a pseudo-terminal, the simulator stopped (its side of the pty closes, as a
// USB adapter's device goes away), and the time until the close step has run.
// Usage: line_loss_bench [ROUNDS] (5 rounds a line type without an argument).
#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "SimProcess.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"
#include "link/core/SyncType.h"
#include "platform/PosixSerialPort.h"

namespace {

using namespace std::chrono_literals;
using zrt::link::SyncType;
using Clock = std::chrono::steady_clock;

void Serve(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// One round: milliseconds from the simulator's end to the end of the connection, or a negative
// value when the link could not be set up or did not notice within 15 s.
double LossTime(const char* sync, SyncType syncType) {
    zrt::testsim::SimProcess simulator({"--sync", sync});
    if (!simulator.IsReady()) {
        std::fprintf(stderr, "zrt-sim: %s\n", qPrintable(simulator.ErrorText()));
        return -1;
    }
    zrt::link::CommHistory history;
    zrt::link::CommLink link(history);
    auto port = std::make_unique<zrt::platform::PosixSerialPort>();
    if (!port->open(simulator.LinkPath().toStdString(), zrt::platform::ControllerLine)) {
        return -1;
    }
    link.SetSyncIndex(static_cast<int>(syncType));
    if (!link.Connect(std::move(port), zrt::link::ConnectionInfo{})) {
        return -1;
    }
    link.SetProfileApplied();
    Serve(1s);
    const auto pulled = Clock::now();
    simulator.Stop();
    while (link.IsConnected() && Clock::now() - pulled < 15s) {
        Serve(1ms);
    }
    if (link.IsConnected()) {
        link.RequestTermination();
        return -1;
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - pulled).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    struct Line {
        const char* name;
        const char* sync;
        SyncType type;
    };
    bool ok = true;
    for (const Line line :
         {Line{"Net", "net", SyncType::Net}, Line{"IButton", "ibutton", SyncType::IButton},
          Line{"RFID", "rfid", SyncType::RFID}}) {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            const double ms = LossTime(line.sync, line.type);
            if (ms < 0) {
                ok = false;
                std::printf("%s: the loss was not noticed within 15 s\n", line.name);
                break;
            }
            times.push_back(ms);
        }
        if (times.empty()) {
            continue;
        }
        std::sort(times.begin(), times.end());
        std::printf("%-8s adapter pulled -> connection closed: median %.0f ms, longest %.0f ms "
                    "over %zu rounds (goal < 1000 ms)\n",
                    line.name, times[times.size() / 2], times.back(), times.size());
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
