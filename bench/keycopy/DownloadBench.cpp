// Download of a run of Tendu keys through keycopy's window from the paced simulator: how close
// keycopy comes to the time the bytes themselves need on the line.
//
//   bench_keycopy_download [--keys N] [--turnaround MS]
//
// Prints the wire floor (every byte that reached keycopy at the simulator's byte time, plus the
// controller's think time per exchange), the elapsed time of the download, and their ratio.
#include "Simulator.h"
#include "keycopy/KeyCopyMessages.h"
#include "keycopy/MainFormF.h"
#include "platform/PosixSerialPort.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace zrt;

// Counts what crosses the line, to know the floor without assuming the frames' sizes.
class CountingLine final : public platform::SerialLine {
public:
    // Takes over the real line. Every call is passed on to it unchanged, so the window works as it
    // would on the bare port.
    explicit CountingLine(std::unique_ptr<platform::SerialLine> line) : line_(std::move(line)) {}

    bool open(const std::string& path, const platform::LineSettings& settings) override {
        return line_->open(path, settings);
    }
    bool isOpen() const override { return line_->isOpen(); }
    void close() override { line_->close(); }
    void setTimeouts(const platform::ReadTimeouts& timeouts) override {
        line_->setTimeouts(timeouts);
    }
    std::size_t read(std::uint8_t* buffer, std::size_t n) override {
        const std::size_t count = line_->read(buffer, n);
        // Adds what was really read, not the n asked for, so a read that times out empty adds
        // nothing.
        received += count;
        return count;
    }
    std::size_t write(const std::uint8_t* buffer, std::size_t n) override {
        // Each write counts as one exchange, whatever its length. The floor relies on this: a
        // request split over two writes would be charged the think time twice.
        ++frames;
        return line_->write(buffer, n);
    }
    void discard() override { line_->discard(); }
    platform::SerialError lastError() const override { return line_->lastError(); }
    std::string lastErrorText() const override { return line_->lastErrorText(); }

    std::size_t received = 0;
    std::size_t frames = 0;

private:
    std::unique_ptr<platform::SerialLine> line_;
};

// Stands in for the message boxes, which nobody could answer on the offscreen platform. Questions
// get a yes, file names come back empty, and an error is printed and remembered in failed for the
// exit status.
class PrintingResponder : public keycopy::MessageResponder {
public:
    void ShowError(QWidget*, const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        failed = true;
    }
    void ShowInformation(QWidget*, const QString&) override {}
    bool Confirm(QWidget*, const QString&) override { return true; }
    QString AskSaveFileName(QWidget*, const QString&) override { return {}; }
    QString AskOpenFileName(QWidget*, const QString&) override { return {}; }

    bool failed = false;
};

} // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"keys", "Keys to download (1-999).", "N", "999"},
                       {"turnaround", "Controller's think time per exchange.", "MS", "0"}});
    parser.addHelpOption();
    parser.process(app);
    const int keys = parser.value("keys").toInt();
    const int turnaroundMs = parser.value("turnaround").toInt();

    QTemporaryDir folder;
    sim::SimulatorOptions options;
    // The link lies in a temporary folder of this run, so two runs at once do not meet on one
    // name.
    options.linkPath = folder.filePath("zrt-sim-tty").toStdString();
    options.sync = sim::SyncType::Rfid;
    // With pacing the bytes arrive at the speed of the line; the floor is a measure of the
    // download only under that condition.
    options.pacing = true;
    options.turnaround = std::chrono::milliseconds(turnaroundMs);
    options.state.keys = sim::MakeKeyMemory(16, keys, sim::KeyForm::AfterV06, 6);
    sim::Simulator simulator(options);
    std::string error;
    // The simulator is opened before its thread starts and before the window chooses the port, so
    // the link is there when ChoosePort() looks for it.
    if (!simulator.Open(&error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    // Served on a thread of its own because the download below keeps the main thread busy inside
    // click().
    std::thread serving([&simulator] { simulator.Run(); });

    PrintingResponder responder;
    keycopy::messages::SetResponder(&responder);
    auto counting = std::make_unique<CountingLine>(std::make_unique<platform::PosixSerialPort>());
    // Taken before the pointer is moved into the window. The object stays where it is and only its
    // owner changes, so the reference holds until the window is destroyed, and the figures are
    // printed inside this block.
    CountingLine& line = *counting;
    int status = 0;
    {
        keycopy::TMainFormF window(std::move(counting), {});
        // The widgets are found by object name, and findChild() returns null for a name that does
        // not exist, so a renamed widget has to be renamed here too.
        window.findChild<QRadioButton*>("RadioButton3")->setChecked(true);
        window.findChild<QLineEdit*>("dZRTKey")->setText(QString::number(keys));
        if (!window.ChoosePort(QString::fromStdString(options.linkPath))) {
            // No return here: the serving thread must still be stopped and joined below, since
            // destroying a joinable std::thread ends the program.
            status = 1;
        } else {
            const auto start = std::chrono::steady_clock::now();
            window.findChild<QPushButton*>("BtnDownLoad")->click();
            // Read directly after click(), so the time covers what the button's handler does
            // before it returns.
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            const std::chrono::duration<double> byteTime = sim::WireByteTime;
            // The think time is in milliseconds: 50 exchanges at 20 ms add 50 * 20 / 1000 = 1 s to
            // the time of the bytes.
            const double floor = static_cast<double>(line.received) * byteTime.count() +
                                 static_cast<double>(line.frames) * turnaroundMs / 1000.0;
            std::printf("Tendu download of %d keys, %zu exchanges, %zu bytes received\n", keys,
                        line.frames, line.received);
            std::printf("byte time %.4f ms, turnaround %d ms\n", byteTime.count() * 1000.0,
                        turnaroundMs);
            // A ratio of 1 means no time lost beyond the line's own; 10 s elapsed over a floor of
            // 8 s gives 1.25.
            std::printf("wire floor %.3f s\nelapsed    %.3f s\nratio      %.4f\n", floor,
                        elapsed.count(), elapsed.count() / floor);
            status = responder.failed ? 1 : 0;
        }
    }
    // The window is gone by now; the pointer is cleared so that it does not outlive the local
    // responder.
    keycopy::messages::SetResponder(nullptr);
    // Stop() comes before join(), which would otherwise wait for a Run() that nothing has told to
    // end.
    simulator.Stop();
    serving.join();
    return status;
}
