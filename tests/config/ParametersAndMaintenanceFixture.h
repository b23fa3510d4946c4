// The configuration windows against the real simulator over a pseudo-terminal, through the real
// serial code and the real link: a simulator started with the registers a test needs (and its
// register dump to see what a write did), a connected link, the main window's LinkEstablished
// flag as a plain switch, and the scripted dialog responder in place of the message and wait
// dialogs.
#pragma once

#include "CommHistory.h"
#include "CommLink.h"
#include "Dialogs.h"
#include "FrameCodec.h"
#include "LinkHost.h"
#include "PosixSerialPort.h"
#include "ScriptedDialogs.h"
#include "SimProcess.h"
#include "SyncDetection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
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

// Runs the event loop until `done` holds or the time is up; the link's hand-offs need it.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// What the link asks of the main window, as far as these tests need: a failed exchange closes
// the wait dialog.
class WaitClosingHost final : public link::LinkHost {
public:
    bool LinkEstablished() const override { return true; }
    void SetLinkEstablished(bool) override {}
    void ShowLinkState(link::LinkState) override {}
    void ClearIdentificationPanels() override {}
    void EnableIdentificationTimer() override {}
    void DisableIdentificationTimer() override {}
    void RunIdentificationStep() override {}
    void EnableConnectButton() override {}
    void PingAnswered() override {}
    void DisablePingNoticeTimer() override {}
    void CloseWaitDialog() override { dialogs::dialogs().CloseWait(); }
    void SyncIndexDetected(int) override {}
    void ConnectionClosed(const QString&) override {}
};

class ConfigSimTest : public ::testing::Test {
protected:
    // Before the windows of a test go: their decoder rows must not run after them.
    void TearDown() override { Disconnect(); }

    // Starts the simulator with `arguments` (no pacing, its registers dumped) and connects.
    void Connect(const QStringList& arguments = {}) {
        dumpPath = folder.filePath(QStringLiteral("registers.txt"));
        sim = std::make_unique<testsim::SimProcess>(
            QStringList{"--no-pacing", "--dump-registers", dumpPath} + arguments);
        ASSERT_TRUE(sim->IsReady()) << sim->ErrorText().toStdString();
        auto port = std::make_unique<platform::PosixSerialPort>();
        ASSERT_TRUE(port->open(sim->LinkPath().toStdString(), platform::ControllerLine));
        link.SetSyncIndex(link::DetectZRTType(*port, link.SyncIndex()).syncIndex);
        link.SetHost(&host);
        ASSERT_TRUE(link.Connect(std::move(port), {sim->LinkPath()}));
        // The line type is known: no re-detection between the commands.
        link.SetProfileApplied();
    }

    void Disconnect() {
        if (!link.IsConnected())
            return;
        link.RequestTermination();
        WaitUntil([&] { return !link.IsConnected(); });
    }

    // The commands written so far, as "02/07", "F2/07=0C" (register and value) or "23".
    QStringList Sent() const {
        QStringList codes;
        for (const QString& line : history.Lines()) {
            if (!line.startsWith(QStringLiteral("SendOut")))
                continue;
            const auto frame = protocol::HexToBytes(line.section(u':', -1).toStdString());
            if (!frame || frame->size() < 5)
                continue;
            const auto hex = [](std::uint8_t byte) {
                return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
            };
            const std::uint8_t command = (*frame)[3];
            QString code = hex(command);
            if (command == 0x02)
                code += u'/' + hex((*frame)[4]);
            else if (command == 0xF2 && frame->size() >= 8)
                code += u'/' + hex((*frame)[4]) + u'=' + hex((*frame)[5]);
            codes.append(code);
        }
        return codes;
    }

    // The simulator's registers as its dump shows them now: "07" -> 0x0C.
    QMap<QString, int> Registers() const {
        QMap<QString, int> registers;
        QFile dump(dumpPath);
        if (!dump.open(QIODevice::ReadOnly))
            return registers;
        for (const QString& line : QString::fromLatin1(dump.readAll()).split(u'\n')) {
            const QStringList parts = line.split(u' ');
            if (parts.size() == 2 && parts[0].size() == 2)
                registers.insert(parts[0].toUpper(), parts[1].toInt(nullptr, 16));
        }
        return registers;
    }

    bool WaitForRegister(const QString& reg, int value) {
        return WaitUntil([&] { return Registers().value(reg, -1) == value; });
    }

    bool WaitForWaitClosed() {
        return WaitUntil([&] { return !dialogs.IsWaitShown(); });
    }

    dialogs::ScriptedDialogs dialogs;
    dialogs::ScopedDialogs scopedDialogs{dialogs};
    QTemporaryDir folder;
    QString dumpPath;
    std::unique_ptr<testsim::SimProcess> sim;
    link::CommHistory history;
    link::CommLink link{history};
    WaitClosingHost host;
    // The main window's LinkEstablished flag.
    bool linkEstablished = true;
    std::function<bool()> linkFlag = [this] { return linkEstablished; };
};

} // namespace zrt::config::test
