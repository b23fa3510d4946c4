// The configuration windows' tests run their chains through the real link: the simulated
// controller on a pseudo-terminal, the real serial port and communication thread, a stand-in for
// the main window's part of the link, and the scripted dialog responder in place of the message
// and wait dialogs.
#pragma once

#include "CommHistory.h"
#include "CommLink.h"
#include "InProcessSimulator.h"
#include "LinkHost.h"
#include "PosixSerialPort.h"
#include "ScriptedDialogs.h"
#include "SyncType.h"
#include "WindowChain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace zrt::config::test {

// Serves the main thread's events until `done` holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// The main window's part of the link: LinkEstablished, and the wait dialog that a failed
// exchange closes.
class MainWindowStandIn final : public link::LinkHost {
public:
    bool LinkEstablished() const override { return established; }
    void SetLinkEstablished(bool value) override { established = value; }
    void ShowLinkState(link::LinkState) override {}
    void ClearIdentificationPanels() override {}
    void EnableIdentificationTimer() override {}
    void DisableIdentificationTimer() override {}
    // The controller counts as identified as soon as the link is up.
    void RunIdentificationStep() override { established = true; }
    void EnableConnectButton() override {}
    void PingAnswered() override {}
    void DisablePingNoticeTimer() override {}
    void CloseWaitDialog() override { dialogs::dialogs().CloseWait(); }
    void SyncIndexDetected(int) override {}
    void ConnectionClosed(const QString&) override {}

    bool established = false;
};

class LinkedChainFixture : public ::testing::Test {
protected:
    LinkedChainFixture() { link.SetHost(&host); }

    void TearDown() override {
        link.RequestTermination();
        WaitUntil([this] { return !link.IsConnected(); });
    }

    // Connects to a simulated controller on a net line and waits until it counts as identified.
    ::testing::AssertionResult Connect(sim::SimulatorOptions options = {}) {
        options.sync = sim::SyncType::Net;
        simulator = std::make_unique<testsim::InProcessSimulator>(std::move(options));
        if (!simulator->IsReady())
            return ::testing::AssertionFailure() << simulator->ErrorText();
        auto port = std::make_unique<platform::PosixSerialPort>();
        if (!port->open(simulator->LinkPath(), platform::ControllerLine))
            return ::testing::AssertionFailure() << port->lastErrorText();
        port->setTimeouts(platform::ControllerTimeouts);
        link.SetSyncIndex(static_cast<int>(link::SyncType::Net));
        if (!link.Connect(std::move(port), link::ConnectionInfo{"sim", "9600", "A5A5"}))
            return ::testing::AssertionFailure() << "no connection";
        if (!WaitUntil([this] { return host.established; }))
            return ::testing::AssertionFailure() << "the link did not come up";
        return ::testing::AssertionSuccess();
    }

    // Command byte and payload of every frame written so far, as hex ("F2020200").
    QStringList SentCommands() const {
        QStringList sent;
        for (const QString& line : history.Lines()) {
            if (!line.startsWith(QStringLiteral("SendOut")))
                continue;
            const QString frame = line.section(u':', -1);
            // Address (2 bytes) and header ahead, the sum byte behind.
            sent << frame.mid(6, frame.size() - 8);
        }
        return sent;
    }

    bool WaitForSent(int count) {
        return WaitUntil([&] { return SentCommands().size() >= count; });
    }

    dialogs::ScriptedDialogs dialogs;
    dialogs::ScopedDialogs scopedDialogs{dialogs};
    link::CommHistory history;
    link::CommLink link{history};
    MainWindowStandIn host;
    const LinkGuard linkEstablished = [this] { return host.established; };
    std::unique_ptr<testsim::InProcessSimulator> simulator;
};

} // namespace zrt::config::test
