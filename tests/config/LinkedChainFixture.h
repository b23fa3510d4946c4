// The configuration windows' tests run their chains through the real link: the simulated
// controller on a pseudo-terminal (in this process, or as the zrt-sim program with its register
// dump to see what a write did), the real serial port and communication thread, a stand-in for
// the main window's part of the link, and the scripted dialog responder in place of the message
// and wait dialogs.
#pragma once

#include "InProcessSimulator.h"
#include "LinkWatch.h"
#include "SimProcess.h"
#include "config/core/WindowChain.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"
#include "link/core/SyncDetection.h"
#include "link/core/SyncType.h"
#include "platform/PosixSerialPort.h"
#include "protocol/FrameCodec.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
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

// Serves the main thread's events until `done` holds or the time is up; the link's hand-offs
// need it.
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

class LinkedChainFixture : public ::testing::Test {
protected:
    // The main window's part of the link: the controller counts as identified as soon as the
    // link is up, and a failed exchange closes the wait dialog.
    LinkedChainFixture() {
        watch.onConnected = [this] { link.SetIdentified(); };
        watch.onExchangeFailed = [] { dialogs::dialogs().CloseWait(); };
        QObject::connect(&link, &link::CommLink::Identified, [this] { established = true; });
        QObject::connect(&link, &link::CommLink::Lost, [this] { established = false; });
    }

    // Before the windows of a test go: their decoder rows must not run after them.
    void TearDown() override {
        if (!link.IsConnected())
            return;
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
        if (!WaitUntil([this] { return established; }))
            return ::testing::AssertionFailure() << "the link did not come up";
        return ::testing::AssertionSuccess();
    }

    // Starts the zrt-sim program with `arguments` (no pacing, its registers dumped), connects
    // and counts the controller as identified.
    void ConnectToProgram(const QStringList& arguments = {}) {
        dumpPath = dumpFolder.filePath(QStringLiteral("registers.txt"));
        program = std::make_unique<testsim::SimProcess>(
            QStringList{"--no-pacing", "--dump-registers", dumpPath} + arguments);
        ASSERT_TRUE(program->IsReady()) << program->ErrorText().toStdString();
        auto port = std::make_unique<platform::PosixSerialPort>();
        ASSERT_TRUE(port->open(program->LinkPath().toStdString(), platform::ControllerLine));
        link.SetSyncIndex(link::DetectZRTType(*port, link.SyncIndex()).syncIndex);
        ASSERT_TRUE(link.Connect(std::move(port), {program->LinkPath()}));
        // The line type is known: no re-detection between the commands.
        link.SetProfileApplied();
        link.SetIdentified();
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

    bool WaitForSent(int count) {
        return WaitUntil([&] { return SentCommands().size() >= count; });
    }

    // The zrt-sim program's registers as its dump shows them now: "07" -> 0x0C.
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
    link::CommHistory history;
    link::CommLink link{history};
    link::LinkWatch watch{link};
    // The main window's LinkEstablished as the chains' guard reads it, kept by what the link tells;
    // a test clears it to see a chain refuse.
    bool established = false;
    const LinkGuard linkEstablished = [this] { return established; };
    std::unique_ptr<testsim::InProcessSimulator> simulator;
    QTemporaryDir dumpFolder;
    QString dumpPath;
    std::unique_ptr<testsim::SimProcess> program;
};

} // namespace zrt::config::test
