/*
 * Opens a simulator during construction and, if that succeeds, runs it on a thread that lasts
 * until destruction. Log lines arrive through a callback, and a mutex shared with LogLines guards
 * them.
 */
#include "InProcessSimulator.h"

namespace zrt::testsim {

InProcessSimulator::InProcessSimulator(sim::SimulatorOptions options) {
    if (options.linkPath.empty())
        options.linkPath = folder_.filePath("zrt-sim-tty").toStdString();
    simulator_ =
        std::make_unique<sim::Simulator>(std::move(options), [this](std::string_view line) {
            const std::lock_guard lock(logMutex_);
            logLines_.emplace_back(line);
        });
    ready_ = simulator_->Open(&error_);
    if (ready_)
        thread_ = std::thread([this] { simulator_->Run(); });
}

InProcessSimulator::~InProcessSimulator() {
    // Has to come before the join, which waits for Run to return.
    simulator_->Stop();
    if (thread_.joinable())
        thread_.join();
}

std::vector<std::string> InProcessSimulator::LogLines() const {
    const std::lock_guard lock(logMutex_);
    return logLines_;
}

} // namespace zrt::testsim
