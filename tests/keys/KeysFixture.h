// The keys window over a real link to the simulator in this process: the key table of the
// simulator started with the given zrt-sim options, a users list, and a scripted dialog
// responder that says yes unless told otherwise. The simulator's log tells what went out.
#pragma once

#include "InProcessSimulator.h"
#include "SimulatorCommandLine.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "keys/core/UsersList.h"
#include "keys/ui/KeysWindow.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"
#include "platform/PosixSerialPort.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>
#include <memory>

namespace zrt::keys::test {

// Serves the main thread's events until `done` holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline sim::SimulatorOptions SimOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    sim::AddSimulatorOptions(parser);
    parser.parse(QStringList{"zrt-sim", "--no-pacing", "--log", "--seed", "1"} + arguments);
    QString error;
    std::optional<sim::SimulatorOptions> options = sim::OptionsFromCommandLine(parser, &error);
    EXPECT_TRUE(options) << error.toStdString();
    sim::SimulatorOptions chosen = options.value_or(sim::SimulatorOptions{});
    chosen.linkPath.clear();
    return chosen;
}

class KeysFixture : public ::testing::Test {
protected:
    void Start(const QStringList& simArguments) {
        simulator = std::make_unique<testsim::InProcessSimulator>(SimOptions(simArguments));
        ASSERT_TRUE(simulator->IsReady()) << simulator->ErrorText();
        auto port = std::make_unique<platform::PosixSerialPort>();
        ASSERT_TRUE(port->open(simulator->LinkPath(), platform::ControllerLine));
        link.SetSyncIndex(0);
        ASSERT_TRUE(link.Connect(std::move(port), link::ConnectionInfo{"sim", "9600", "A5A5"}));
        dialogs.fallbackAnswer = dialogs::ResultYes;
        // One keys window for the whole run, as the program has it, whatever the connections:
        // it registers the key commands' decoder rows, and a code has one owner on a link.
        if (!window)
            window = std::make_unique<TForm30>(
                link, [this] { return established; }, users);
        window->Reset();
    }

    void TearDown() override {
        link.RequestTermination();
        WaitUntil([this] { return !link.IsConnected(); });
    }

    const KeysWindowControls& C() const { return window->Controls(); }

    // The request frames the simulator received, as hex.
    QStringList Requests() const { return LogFrames(" <- "); }
    QStringList Replies() const { return LogFrames(" -> "); }
    QStringList LogFrames(const char* direction) const {
        QStringList frames;
        for (const std::string& line : simulator->LogLines()) {
            const QString text = QString::fromStdString(line);
            const qsizetype at = text.indexOf(QLatin1String(direction));
            if (at >= 0 && !text.endsWith(QStringLiteral("(echo)")))
                frames.append(text.mid(at + 4));
        }
        return frames;
    }
    static QString Frame(std::uint8_t command, const protocol::Bytes& payload) {
        return QString::fromStdString(
            protocol::BytesToHex(protocol::BuildFrame(command, protocol::DefaultAddress, payload)));
    }
    bool WaitForNotice(const QString& text) {
        return WaitUntil([&] { return dialogs.texts().contains(text); });
    }
    // Leaves a command in every free slot of the table, so that the next one is refused.
    void FillSlotTable() {
        while (link.SubmitCommand(link.AddressBytes(), {0x00}, command::ReadKeyCounts) >= 0) {
        }
    }

    dialogs::ScriptedDialogs dialogs;
    dialogs::ScopedDialogs scoped{dialogs};
    bool established = true;
    UsersList users;
    link::CommHistory history;
    link::CommLink link{history};
    std::unique_ptr<testsim::InProcessSimulator> simulator;
    std::unique_ptr<TForm30> window;
};

} // namespace zrt::keys::test
