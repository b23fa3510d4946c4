// The simulator library on a thread of the test: cheaper than the executable, and its log lines
// can be looked at. A link path is made in a temporary folder unless the options name one.
#pragma once

#include "Simulator.h"

#include <QTemporaryDir>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zrt::testsim {

class InProcessSimulator {
public:
    explicit InProcessSimulator(sim::SimulatorOptions options = {});
    ~InProcessSimulator();

    InProcessSimulator(const InProcessSimulator&) = delete;
    InProcessSimulator& operator=(const InProcessSimulator&) = delete;

    bool IsReady() const { return ready_; }
    const std::string& ErrorText() const { return error_; }
    const std::string& LinkPath() const { return simulator_->LinkPath(); }

    // What the simulator has logged so far (with options.log set).
    std::vector<std::string> LogLines() const;

private:
    QTemporaryDir folder_;
    mutable std::mutex logMutex_;
    std::vector<std::string> logLines_;
    std::unique_ptr<sim::Simulator> simulator_;
    std::thread thread_;
    bool ready_ = false;
    std::string error_;
};

} // namespace zrt::testsim
