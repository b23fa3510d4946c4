// The event memory's chain as the program runs it: the real link on the real serial code, talking
// to the simulator (in process, without pacing) whose event memory the test fills.
#pragma once

#include "InProcessSimulator.h"
#include "events/core/EventReadChain.h"
#include "events/core/EventTableModel.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"
#include "link/core/SyncType.h"
#include "platform/PosixSerialPort.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace zrt::events::test {

// Runs the event loop until `done` holds or the time is up; the link's hand-offs need it.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Simulator options of a controller whose event memory holds `events` events, the last `fresh`
// of them new.
inline sim::SimulatorOptions MemoryOptions(int events, int fresh = 0) {
    sim::SimulatorOptions options;
    options.pacing = false;
    options.turnaround = std::chrono::milliseconds(0);
    options.state.events.Fill(events, fresh, 1);
    return options;
}

// Connects the link to a simulator's end of the line, as the program does once it knows the model.
inline ::testing::AssertionResult ConnectLink(link::CommLink& link, const std::string& linkPath) {
    auto port = std::make_unique<platform::PosixSerialPort>();
    if (!port->open(linkPath, platform::ControllerLine))
        return ::testing::AssertionFailure() << port->lastErrorText();
    link.SetSyncIndex(static_cast<int>(link::SyncType::Net));
    if (!link.Connect(std::move(port), link::ConnectionInfo{"sim", "9600", "A5A5"}))
        return ::testing::AssertionFailure() << "no connection";
    link.SetProfileApplied();
    return ::testing::AssertionSuccess();
}

// Leaves a command in every free slot of the table, so that the next one is refused.
inline void FillSlotTable(link::CommLink& link) {
    while (link.SubmitCommand(link.AddressBytes(), {0x00}, CommandReadPointer) >= 0) {
    }
}

class ConnectedChain {
public:
    explicit ConnectedChain(sim::SimulatorOptions options) : simulator(std::move(options)) {
        chain.SetClockSwitch([] { return true; });
        chain.SetNameLookup([](int key) { return key == 42 ? QStringLiteral("Иван") : QString(); });
        QObject::connect(&chain, &EventReadChain::Ended, [this] { ++ended; });
    }
    ~ConnectedChain() {
        link.RequestTermination();
        WaitUntil([this] { return !link.IsConnected(); });
    }

    ::testing::AssertionResult Connect() {
        if (!simulator.IsReady())
            return ::testing::AssertionFailure() << simulator.ErrorText();
        return ConnectLink(link, simulator.LinkPath());
    }

    // Waits until the chain has placed its last command and that command is done.
    bool WaitForEnd(int timeoutMs = 20000) {
        return WaitUntil([this] { return !chain.Waiting(); }, timeoutMs);
    }

    // The commands written, in order, as hex frames.
    QStringList SentFrames() const {
        QStringList frames;
        for (const QString& line : history.Lines()) {
            if (line.startsWith(QStringLiteral("SendOut")))
                frames.append(line.section(u':', -1));
        }
        return frames;
    }

    // The addresses of the 32 commands written, in order.
    QList<int> RecordAddressesRead() const {
        QList<int> addresses;
        for (const QString& frame : SentFrames()) {
            if (frame.mid(6, 2) == QStringLiteral("32"))
                addresses.append(frame.mid(8, 4).toInt(nullptr, 16));
        }
        return addresses;
    }

    int Sent(const QString& command) const {
        int count = 0;
        for (const QString& frame : SentFrames())
            count += frame.mid(6, 2) == command ? 1 : 0;
        return count;
    }

    testsim::InProcessSimulator simulator;
    link::CommHistory history;
    link::CommLink link{history};
    EventTableModel table;
    bool linkEstablished = true;
    EventReadChain chain{link, table, [this] { return linkEstablished; }};
    int ended = 0;
};

} // namespace zrt::events::test
