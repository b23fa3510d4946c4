#include "link/core/CommThread.h"
#include "protocol/CommandCodes.h"

#include <algorithm>
#include <cerrno>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "link/core/CommLink.h"
#include "link/core/HistoryLines.h"
#include "link/core/SyncDetection.h"
#include "link/core/SyncType.h"

namespace zrt::link {

namespace {

using protocol::IdleByte;
using protocol::PollFrameStart;
using protocol::ReplyHeaderSize;
constexpr std::size_t PollFrameRest = protocol::PollFrameSize - 1;
constexpr std::size_t DrainSize = 10;
constexpr std::chrono::milliseconds FirstEchoPatience{platform::ControllerTimeouts.totalPerByteMs +
                                                      platform::ControllerTimeouts.totalConstantMs};
// How often an idle IButton line is looked at; a command or a ping cuts the pause short.
constexpr std::chrono::milliseconds IButtonLookInterval{100};
// How often a line with nothing to send is checked for a pulled adapter.
constexpr std::chrono::milliseconds PresenceCheckInterval{200};
// The answer of a failed exchange is over once the line has been quiet for as long as ends a
// read; an IButton line is never quiet, so the wait for it ends after the longest answer (its
// echo and 34 reply bytes take some 60 ms) and that gap.
constexpr std::chrono::milliseconds AnswerEndGap{platform::ControllerTimeouts.interByteMs};
constexpr std::chrono::milliseconds LongestAnswer{150};

std::string Hex(const std::uint8_t* bytes, std::size_t n) {
    return protocol::BytesToHex(bytes, n);
}

} // namespace

TCommThread::TCommThread(CommLink& link, std::unique_ptr<platform::SerialLine> line)
    : link_(link), line_(std::move(line)), watchdogInterval_(link.Timings().watchdog) {}

TCommThread::~TCommThread() {
    Join();
}

void TCommThread::Start() {
    thread_ = std::thread([this] {
        // QThread's LowPriority changes nothing under Linux's normal scheduling; a nice value
        // one step up is the step below normal that the scheduler honours.
        const auto self = static_cast<id_t>(::gettid());
        errno = 0;
        const int nice = ::getpriority(PRIO_PROCESS, self);
        if (errno == 0) {
            ::setpriority(PRIO_PROCESS, self, nice + 1);
        }
        ::pthread_setname_np(::pthread_self(), "TCommThread");
        Run();
    });
}

void TCommThread::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool TCommThread::Stopping() const {
    return link_.TerminationRequested();
}

bool TCommThread::Running() const {
    return !Stopping() && line_->isOpen();
}

template <typename F> void TCommThread::Block(F&& f) {
    link_.RunOnMain(std::function<void()>(std::forward<F>(f)), lines_);
}

void TCommThread::Post(HistoryLine line) {
    lines_.push_back(std::move(line));
}

void TCommThread::FlushLines() {
    if (!lines_.empty()) {
        link_.PostLines(lines_);
    }
}

std::size_t TCommThread::ReadInto(std::uint8_t* at, std::size_t n) {
    return line_->read(at, n);
}

void TCommThread::Run() {
    Block([this] { link_.HandOffInitialise(); });
    link_.ClearPingRequest();
    Block([this] { link_.HandOffConnected(); });
    RestartWatchdog();
    while (Running()) {
        Cycle();
    }
    QString lostReason;
    if (!line_->isOpen()) {
        lostReason = QString::fromStdString(line_->lastErrorText());
    }
    Block([this, &lostReason] { link_.HandOffClose(lostReason); });
    finished_.store(true);
}

void TCommThread::Cycle() {
    // Lines travel with the next hand-off; those that no hand-off took go before the thread
    // waits on the line.
    FlushLines();
    replyHex_.clear();
    if (link_.State() == LinkState::NotInCommMode) {
        ReDetect();
    }
    switch (static_cast<SyncType>(link_.SyncIndex())) {
    case SyncType::IButton:
        WatchIButtonLine();
        break;
    case SyncType::RFID:
        WaitForPollFrame();
        break;
    default:
        WaitForNetWork();
        break;
    }
    if (!Running()) {
        return;
    }
    CommandLoop();
    CheckWatchdog();
    if (Running() && link_.PingRequested()) {
        SendPing();
    }
}

void TCommThread::ReDetect() {
    if (link_.ProfileApplied()) {
        return;
    }
    Post(DetectLine(HistoryNow()));
    const SyncDetectionResult found = RedetectZRTType(*line_, link_.SyncIndex());
    link_.StoreSyncIndex(found.syncIndex);
    Post(DetectedLine(HistoryNow(), found.syncIndex));
    Post(DetectBufferLine(found.bytes.data()));
    Block([this, &found] { link_.HandOffSyncIndexDetected(found.syncIndex); });
}

void TCommThread::WatchIButtonLine() {
    // The controller sends its idle byte about 870 times a second. Judging all that came since
    // the last look costs a few reads a second instead of one a byte, and says the same: an idle
    // byte means the line is alive, any other byte goes to the history.
    link_.WaitForWork(Clock::now() + IButtonLookInterval);
    std::size_t count = line_->readPending(receive_.data(), receive_.size());
    if (count == 0) {
        count = Read(1);
    }
    if (count == 0) {
        if (line_->isOpen()) {
            Block([this] { link_.HandOffLineSilent(); });
        }
        return;
    }
    bool idleSeen = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (receive_[i] == IdleByte) {
            idleSeen = true;
        } else {
            Post(LineByteLine(HistoryNow(), receive_[i]));
        }
    }
    if (idleSeen && link_.State() == LinkState::NotAnswering) {
        Block([this] { link_.HandOffLineIdle(); });
    }
}

void TCommThread::WaitForPollFrame() {
    const PollWaitResult result =
        zrt::link::WaitForPollFrame(*line_, [this] { return Stopping(); });
    if (result == PollWaitResult::Found && link_.State() == LinkState::NotAnswering) {
        Block([this] { link_.HandOffLineIdle(); });
    }
}

void TCommThread::WaitForNetWork() {
    // A silent line gives the cycle nothing to wait on: sleep until a command, a ping request,
    // termination or the watchdog, looking at the line now and then, so that a pulled adapter
    // ends the connection even when nothing is sent.
    CheckWatchdog();
    while (!link_.HasWork() && Clock::now() < watchdogDue_ && line_->checkPresent()) {
        link_.WaitForWork(std::min(watchdogDue_, Clock::now() + PresenceCheckInterval));
    }
    CheckWatchdog();
}

void TCommThread::CommandLoop() {
    bool taken = false;
    while (!Stopping()) {
        if (!taken) {
            currentSlot_ = -1;
            if (link_.PendingCount() > 0) {
                Block([this] { currentSlot_ = link_.HandOffTakeNext(sentFrame_); });
            }
        }
        errorNumber_ = ErrNone;
        if (currentSlot_ < 0) {
            return;
        }
        RestartWatchdog();
        if (!Exchange()) {
            ErrorStep();
            return;
        }
        taken = true;
    }
    currentSlot_ = -1;
}

bool TCommThread::Exchange() {
    const std::size_t length = sentFrame_.size();
    std::copy(sentFrame_.begin(), sentFrame_.end(), transmit_.begin());
    line_->discard();
    line_->discard();
    line_->write(transmit_.data(), length);
    Post(SendOutLine(HistoryNow(), currentSlot_, Hex(transmit_.data(), length)));

    ReadEchoFirstByte();
    if (errorNumber_ != ErrNone) {
        return false;
    }

    const std::size_t rest = Read(length - 1);
    replyHex_ += Hex(receive_.data(), rest);
    if (rest != length - 1 || replyHex_ != protocol::BytesToHex(sentFrame_)) {
        errorNumber_ = ErrEchoMismatch;
        failure_ = CommandFailure::BadEcho;
        return false;
    }

    const protocol::Address address = link_.AddressBytes();
    const std::size_t header = Read(ReplyHeaderSize);
    if (header != ReplyHeaderSize || receive_[0] != protocol::ReplyAddressByte(address[0]) ||
        receive_[1] != address[1]) {
        errorNumber_ = ErrReplyHeader;
        // The line echoed the frame, but the controller said nothing: no answer, not a garbled one.
        failure_ = header == 0 ? CommandFailure::NoReply : CommandFailure::BadReply;
        return false;
    }
    replyHex_ = Hex(receive_.data(), ReplyHeaderSize);
    Post(ReceiveLine(HistoryNow(), currentSlot_, replyHex_));

    const std::size_t dataSize = static_cast<std::size_t>(ReplyCount(replyHex_));
    const std::size_t data = Read(dataSize);
    if (data != dataSize) {
        errorNumber_ = ErrReplyData;
        failure_ = CommandFailure::BadReply;
        return false;
    }
    replyHex_ += Hex(receive_.data(), dataSize);
    Post(ReceiveLine(HistoryNow(), currentSlot_, replyHex_));
    Block([this] {
        link_.HandOffDecode(currentSlot_, replyHex_);
        // The next command is taken in the same visit of the main thread: one wait less for
        // every exchange of a chain.
        currentSlot_ = -1;
        if (!Stopping() && link_.PendingCount() > 0) {
            currentSlot_ = link_.HandOffTakeNext(sentFrame_);
        }
    });
    return true;
}

void TCommThread::ReadEchoFirstByte() {
    // Idle bytes that keep coming where the echo was due are no echo: give up after the time a
    // single byte may take, or an IButton line would hold the thread here for ever.
    const auto giveUp = Clock::now() + FirstEchoPatience;
    std::size_t count = Read(1);
    while (count == 1 && receive_[0] == IdleByte && !Stopping() && Clock::now() < giveUp) {
        count = Read(1);
    }
    replyHex_ = Hex(receive_.data(), 1);
    if (count == 1 && receive_[0] == sentFrame_[0]) {
        return;
    }
    if (count == 1 && receive_[0] == PollFrameStart &&
        link_.SyncIndex() == static_cast<int>(SyncType::RFID)) {
        // A poll frame went by where the echo was due: skip it, the echo follows.
        Read(PollFrameRest);
        Read(1);
        replyHex_ = Hex(receive_.data(), 1);
        return;
    }
    errorNumber_ = ErrNoEcho;
    // Idle bytes alone are a line that said nothing of the command.
    failure_ =
        count == 0 || receive_[0] == IdleByte ? CommandFailure::NoReply : CommandFailure::BadEcho;
}

void TCommThread::ErrorStep() {
    Post(ErrorNumberLine(errorNumber_, receive_[0]));
    Read(DrainSize);
    Post(Read10Line(errorNumber_, receive_.data()));
    Post(ClearBufferLine(HistoryNow(), currentSlot_, replyHex_));
    LetAnswerEnd();
    line_->discard();
    Block([this] { link_.HandOffError(currentSlot_, failure_); });
    currentSlot_ = -1;
}

void TCommThread::LetAnswerEnd() {
    // What the controller still sends of a failed exchange after the ten-byte read would arrive
    // after the discard, where the next command looks for its echo: that command would fail too,
    // and its own answer spoil the one after it, for as long as commands wait in the table.
    std::array<std::uint8_t, BufferSize> rest{};
    const auto giveUp = Clock::now() + LongestAnswer;
    auto lastByte = Clock::now();
    while (Clock::now() - lastByte < AnswerEndGap && Clock::now() < giveUp && line_->isOpen()) {
        if (line_->readPending(rest.data(), rest.size()) > 0)
            lastByte = Clock::now();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TCommThread::SendPing() {
    Post(PingStartLine());
    link_.ClearPingRequest();
    std::copy(protocol::PingFrame.begin(), protocol::PingFrame.end(), transmit_.begin());
    if (link_.SyncIndex() == static_cast<int>(SyncType::RFID) &&
        WaitForPollFrameStart(*line_, [this] { return Stopping(); }) != PollWaitResult::Found) {
        return;
    }
    const std::size_t frameSize = protocol::PingFrame.size();
    line_->discard();
    line_->write(transmit_.data(), frameSize);
    const std::size_t echo = Read(frameSize);
    replyHex_ = Hex(receive_.data(), echo);
    Post(ReceiveLine(HistoryNow(), currentSlot_, replyHex_));
    Post(PingStartLine());
    if (echo == frameSize && Read(frameSize) == frameSize) {
        const std::string answer = Hex(receive_.data(), frameSize);
        Block([this, &answer] { link_.HandOffPingAnswered(answer); });
    } else {
        Block([this] { link_.HandOffPingNotAnswered(); });
    }
}

void TCommThread::RestartWatchdog() {
    watchdogDue_ = Clock::now() + watchdogInterval_;
}

void TCommThread::CheckWatchdog() {
    if (Clock::now() < watchdogDue_) {
        return;
    }
    link_.RequestPing();
    RestartWatchdog();
}

} // namespace zrt::link
