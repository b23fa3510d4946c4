// The communication thread: the only code that talks to the controller while a connection is
// open. It follows the line's sync type between frames, serves the pending commands of the slot
// table one exchange at a time, checks each echo and reply, sends a ping when asked or after the
// watchdog interval without a command, and hands replies, failures and link-state changes to the
// main thread. Created and owned by CommLink.
#pragma once

#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "link/core/CommandSlots.h"
#include "link/core/HistoryLines.h"
#include "platform/SerialLine.h"
#include "protocol/FrameCodec.h"

namespace zrt::link {

class CommLink;

// Which check of an exchange failed (0 = none).
enum ErrorNumber : int {
    ErrNone = 0,
    ErrNoEcho = 1,
    ErrEchoMismatch = 2,
    ErrReplyHeader = 3,
    ErrReplyData = 4,
};

class TCommThread {
public:
    TCommThread(CommLink& link, std::unique_ptr<platform::SerialLine> line);
    // Joins the thread: its body must have ended (Finished()).
    ~TCommThread();

    TCommThread(const TCommThread&) = delete;
    TCommThread& operator=(const TCommThread&) = delete;

    // Runs the body on a thread of its own, one priority step below normal.
    void Start();
    // The body has run its close step and returns; Join() waits only for the return.
    bool Finished() const { return finished_.load(); }
    void Join();

    platform::SerialLine& Line() { return *line_; }

private:
    static constexpr std::size_t BufferSize = 1000;
    using Clock = std::chrono::steady_clock;

    void Run();
    bool Running() const;
    bool Stopping() const;

    // One turn of the cycle: the sync-type step, the command loop, the ping.
    void Cycle();
    void ReDetect();
    void WatchIButtonLine();
    void WaitForPollFrame();
    void WaitForNetWork();
    void CommandLoop();
    // One exchange of the command in SentFrame; false when a check failed.
    bool Exchange();
    void ReadEchoFirstByte();
    void SendPing();
    void ErrorStep();
    // Waits, reading, until the rest of a failed exchange's answer has left the line.
    void LetAnswerEnd();

    // The watchdog: a ping is due after the interval without a command.
    void RestartWatchdog();
    void CheckWatchdog();

    std::size_t ReadInto(std::uint8_t* at, std::size_t n);
    std::size_t Read(std::size_t n) { return ReadInto(receive_.data(), n); }

    // Hand-offs: Block runs f on the main thread and waits for it. Post keeps a history line
    // for the main thread: it goes with the next Block, or with FlushLines, which appends without
    // waiting. Either way the lines keep their order with the hand-offs.
    template <typename F> void Block(F&& f);
    void Post(HistoryLine line);
    void FlushLines();

    CommLink& link_;
    std::unique_ptr<platform::SerialLine> line_;

    std::array<std::uint8_t, BufferSize> receive_{};
    std::array<std::uint8_t, BufferSize> transmit_{};
    std::vector<HistoryLine> lines_;
    std::string replyHex_;
    protocol::Bytes sentFrame_;
    int currentSlot_ = -1;
    int errorNumber_ = ErrNone;
    // What the failed check means for the command's owner.
    CommandFailure failure_ = CommandFailure::NoReply;
    const std::chrono::milliseconds watchdogInterval_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    Clock::time_point watchdogDue_;
};

} // namespace zrt::link
