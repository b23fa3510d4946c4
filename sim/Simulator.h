// The controller and its bus on a pseudo-terminal: echoes every byte the program sends, answers
// complete requests after the echo, fills the line between frames as the sync type does, paces
// its bytes at wire speed, and spoils exchanges on request. Run() serves until Stop(), which any
// thread or a signal handler may call.
#pragma once

#include "Controller.h"
#include "FaultPlan.h"
#include "IdleTraffic.h"
#include "PseudoTerminal.h"
#include "RegisterDump.h"
#include "RequestFramer.h"
#include "SimulatorOptions.h"
#include "Transmitter.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zrt::sim {

using LogSink = std::function<void(std::string_view line)>;

// The line is taken as quiet, and a request of unknown length as ended, after this long without
// a byte (a byte takes about 1.15 ms at 9600 baud).
inline constexpr std::chrono::milliseconds FrameGap{20};
// How long the silence fault keeps the whole line dead.
inline constexpr std::chrono::milliseconds SilenceTime{1000};

class Simulator {
public:
    explicit Simulator(SimulatorOptions options, LogSink log = {});
    ~Simulator();

    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Creates the pseudo-terminal and the link to it.
    bool Open(std::string* error);
    const std::string& LinkPath() const { return options_.linkPath; }
    // What the controller holds; read it only while Run() is not running.
    const ControllerState& State() const { return controller_.State(); }

    void Run();
    void Stop();

private:
    struct Exchange {
        int number = 0;
        FaultKind fault = FaultKind::None;
        std::size_t received = 0;
        Bytes echoed;
        bool open = false;
    };

    void OnByte(std::uint8_t byte, TimePoint now);
    void BeginExchange(TimePoint now);
    void Echo(std::uint8_t byte, TimePoint now);
    void EndFrame(TimePoint now);
    void ApplyReplyFault(Bytes& reply);
    void EndFrameAfterGap(TimePoint now);
    void CloseFinishedExchange(TimePoint now);
    void QueueIdleTraffic(TimePoint now);
    void WriteDueBytes(TimePoint now);
    void WaitForLine(TimePoint now);
    // Sleeps up to wait for the line or a stop and serves what came; false when nothing came.
    bool ServeLine(Duration wait);
    TimePoint NextWake(TimePoint now) const;
    std::uint8_t NoiseInsteadOf(std::uint8_t byte);
    // Keeps the --dump-registers file up to date; a failure is always logged, the run goes on.
    void UpdateRegisterDump(bool always);
    void Log(const std::string& line) const;
    // The writes answered have reached --silent-after-writes: the line carries nothing more.
    bool LineDead() const;

    SimulatorOptions options_;
    LogSink log_;
    Controller controller_;
    RequestFramer framer_;
    FaultPlan faults_;
    IdleTraffic idle_;
    Transmitter transmitter_;
    RegisterDump registerDump_;
    Duration exchangeByteTime_;
    std::unique_ptr<PseudoTerminal> pty_;
    std::unique_ptr<DeviceLink> link_;
    int stopPipe_[2] = {-1, -1};
    std::atomic<bool> stopRequested_{false};

    Exchange exchange_;
    int exchangeCount_ = 0;
    int writesAnswered_ = 0;
    TimePoint lastByteAt_{};
    TimePoint idleResumeAt_{};
    TimePoint nextIdleAt_{};
    Bytes unwritten_;
};

} // namespace zrt::sim
