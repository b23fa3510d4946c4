// zrt-sim: the controller simulator on a pseudo-terminal, for tests and for demonstrations
// without a controller. Prints one ready line when the port can be opened; exits 0 on SIGINT or
// SIGTERM after removing its link.
#include "KeyMemoryOptions.h"
#include "Simulator.h"
#include "SimulatorCommandLine.h"

#include <QCoreApplication>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

// Lock-free, so the signal handler may read it.
std::atomic<zrt::sim::Simulator*> runningSimulator{nullptr};

void RequestStop(int) {
    if (zrt::sim::Simulator* simulator = runningSimulator.load())
        simulator->Stop();
}

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void LogToStandardError(std::string_view line) {
    std::fprintf(stderr, "zrt-sim: %.*s\n", static_cast<int>(line.size()), line.data());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("zrt-sim");
    QCoreApplication::setApplicationVersion(ZRT_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription("Plays a lock controller and its bus on a pseudo-terminal.");
    parser.addHelpOption();
    parser.addVersionOption();
    zrt::sim::AddSimulatorOptions(parser);
    parser.process(app);

    QString error;
    const auto options = zrt::sim::OptionsFromCommandLine(parser, &error);
    if (!options) {
        std::fprintf(stderr, "zrt-sim: %s\n", qPrintable(error));
        return 2;
    }

    zrt::sim::Simulator simulator(*options, LogToStandardError);
    runningSimulator = &simulator;
    InstallStopSignals();

    std::string openError;
    if (!simulator.Open(&openError)) {
        std::fprintf(stderr, "zrt-sim: %s\n", openError.c_str());
        return 1;
    }
    std::printf("zrt-sim: ready on %s\n", simulator.LinkPath().c_str());
    std::fflush(stdout);

    simulator.Run();
    runningSimulator = nullptr;
    if (!zrt::sim::WriteKeyDumpIfAsked(parser, simulator.State().keys, &error)) {
        std::fprintf(stderr, "zrt-sim: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
