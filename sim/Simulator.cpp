#include "Simulator.h"

#include "protocol/FrameCodec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace zrt::sim {

namespace {

// The echo byte the bad-echo fault changes: the header, never the first byte, so the echo still
// starts right and only the comparison of the whole echo fails.
constexpr std::size_t BadEchoPosition = 2;
// While the program leaves this much unread, idle traffic is dropped as a real line's would be
// when no one listens, and the program never wades through seconds of stale bytes.
constexpr int IdleBacklogLimit = 256;
// The longest sleep of the loop, so that a full output buffer or an idle backlog is looked at
// again soon.
constexpr std::chrono::milliseconds LongestWait{20};
// A timer wakes a sleeping thread some tens of microseconds late, more on a virtual machine.
// The last byte of an answer is slept for until this long before its moment and waited for
// busily from there, so that the exchange ends on time.
constexpr std::chrono::microseconds FinalByteSpin{100};

// The commands that change the controller's configuration or clock.
// Configuration and clock writes, and the key commands that erase, enrol or change a key.
bool IsWrite(const Bytes& request) {
    constexpr std::size_t CommandByte = 3;
    static constexpr std::uint8_t Writes[] = {0xF2, 0xF9, 0x68, 0x64, 0x69, 0x63, 0x52, 0x66};
    return request.size() > CommandByte && std::find(std::begin(Writes), std::end(Writes),
                                                     request[CommandByte]) != std::end(Writes);
}

std::string Hex(const Bytes& bytes) {
    return protocol::BytesToHex(bytes);
}

} // namespace

Simulator::Simulator(SimulatorOptions options, LogSink log)
    : options_(std::move(options)), log_(std::move(log)), controller_(options_.state),
      framer_(controller_.Commands()), faults_(options_.faults, options_.faultRate, options_.seed),
      idle_(options_.sync), registerDump_(options_.registerDumpPath),
      exchangeByteTime_(options_.pacing ? WireByteTime : Duration::zero()) {
    if (pipe2(stopPipe_, O_NONBLOCK | O_CLOEXEC) != 0)
        stopPipe_[0] = stopPipe_[1] = -1;
}

Simulator::~Simulator() {
    link_.reset();
    for (const int fd : stopPipe_)
        if (fd >= 0)
            close(fd);
}

bool Simulator::Open(std::string* error) {
    if (stopPipe_[0] < 0) {
        *error = "cannot create the stop pipe";
        return false;
    }
    if (!registerDump_.Write(State().configuration, error))
        return false;
    pty_ = PseudoTerminal::Open(error);
    if (!pty_)
        return false;
    link_ = DeviceLink::Create(options_.linkPath, pty_->DeviceName(), error);
    if (!link_) {
        pty_.reset();
        return false;
    }
    Log("serving " + pty_->DeviceName() + " through " + options_.linkPath + ", seed " +
        std::to_string(options_.seed));
    return true;
}

void Simulator::Stop() {
    stopRequested_.store(true);
    if (stopPipe_[1] >= 0) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t ignored = write(stopPipe_[1], &wake, 1);
    }
}

void Simulator::Run() {
    // The default slack of 50 microseconds would let every paced byte leave that much late.
    prctl(PR_SET_TIMERSLACK, 1UL);
    const TimePoint start = Clock::now();
    idleResumeAt_ = nextIdleAt_ = start;
    while (!stopRequested_.load()) {
        const TimePoint now = Clock::now();
        EndFrameAfterGap(now);
        CloseFinishedExchange(now);
        WriteDueBytes(now);
        QueueIdleTraffic(now);
        WaitForLine(now);
    }
    UpdateRegisterDump(true);
}

void Simulator::OnByte(std::uint8_t byte, TimePoint now) {
    if (LineDead())
        return;
    if (!framer_.InFrame())
        BeginExchange(now);
    Echo(byte, now);
    lastByteAt_ = now;
    if (framer_.Feed(byte))
        EndFrame(now);
}

void Simulator::BeginExchange(TimePoint now) {
    exchange_ = Exchange{++exchangeCount_, faults_.ForExchange(exchangeCount_), 0, {}, true};
    transmitter_.WithdrawIdleNotStartedBy(now);
    if (exchange_.fault != FaultKind::None)
        Log("#" + std::to_string(exchange_.number) + " fault " + FaultKindName(exchange_.fault));
}

void Simulator::Echo(std::uint8_t byte, TimePoint now) {
    const std::size_t position = exchange_.received++;
    switch (exchange_.fault) {
    case FaultKind::NoEcho:
    case FaultKind::Silence:
        return;
    case FaultKind::BadEcho:
        if (position == BadEchoPosition)
            byte ^= 0xFF;
        break;
    case FaultKind::Noise:
        byte = NoiseInsteadOf(byte);
        break;
    default:
        break;
    }
    exchange_.echoed.push_back(byte);
    transmitter_.Send(Bytes{byte}, now, exchangeByteTime_, Traffic::Exchange);
}

void Simulator::EndFrame(TimePoint now) {
    const Bytes request = framer_.TakeFrame();
    const std::string tag = "#" + std::to_string(exchange_.number) + " ";
    Log(tag + "<- " + Hex(request));
    if (!exchange_.echoed.empty())
        Log(tag + "-> " + Hex(exchange_.echoed) + " (echo)");
    if (exchange_.fault == FaultKind::Silence)
        idleResumeAt_ = now + SilenceTime;
    std::optional<Bytes> reply = controller_.Answer(request);
    UpdateRegisterDump(false);
    if (!reply || exchange_.fault == FaultKind::NoEcho || exchange_.fault == FaultKind::Silence)
        return;
    ApplyReplyFault(*reply);
    if (IsWrite(request))
        ++writesAnswered_;
    Log(tag + "-> " + Hex(*reply));
    const TimePoint readyAt = std::max(now, transmitter_.LineFreeAt()) + options_.turnaround;
    transmitter_.Send(*reply, readyAt, exchangeByteTime_, Traffic::Exchange);
}

void Simulator::ApplyReplyFault(Bytes& reply) {
    switch (exchange_.fault) {
    case FaultKind::BadAddress:
        // A whole, well-formed reply, only from the wrong address: check nibble and sum agree.
        reply[0] = ControllerAddress[0];
        reply[2] = protocol::HeaderCheck(std::array<std::uint8_t, 3>{
            reply[0], reply[1], static_cast<std::uint8_t>(reply[2] >> 4)}
                                             .data());
        reply.back() = protocol::SumCheck(reply.data(), reply.size() - 1);
        break;
    case FaultKind::ShortReply:
        reply.pop_back();
        break;
    case FaultKind::Noise:
        for (std::uint8_t& byte : reply)
            byte = NoiseInsteadOf(byte);
        break;
    default:
        break;
    }
}

void Simulator::EndFrameAfterGap(TimePoint now) {
    if (framer_.InFrame() && now - lastByteAt_ >= FrameGap)
        EndFrame(now);
}

void Simulator::CloseFinishedExchange(TimePoint now) {
    if (!exchange_.open || framer_.InFrame() || transmitter_.HoldsExchangeBytes() ||
        !unwritten_.empty())
        return;
    exchange_.open = false;
    idleResumeAt_ = std::max(idleResumeAt_, now + idle_.ResumeDelay());
    nextIdleAt_ = idleResumeAt_;
}

void Simulator::QueueIdleTraffic(TimePoint now) {
    if (!idle_.Present() || LineDead() || exchange_.open || !transmitter_.Empty() ||
        !unwritten_.empty() || pty_->UnreadByProgram() > IdleBacklogLimit)
        return;
    const TimePoint readyAt = std::max({nextIdleAt_, idleResumeAt_, now - idle_.Period()});
    transmitter_.Send(idle_.NextUnit(), readyAt, WireByteTime, Traffic::Idle, idle_.IsBurst());
    nextIdleAt_ = readyAt + idle_.Period();
}

void Simulator::WriteDueBytes(TimePoint now) {
    const Bytes due = transmitter_.TakeDue(now);
    unwritten_.insert(unwritten_.end(), due.begin(), due.end());
    if (unwritten_.empty())
        return;
    const ssize_t written = write(pty_->Master(), unwritten_.data(), unwritten_.size());
    if (written > 0)
        unwritten_.erase(unwritten_.begin(), unwritten_.begin() + written);
}

TimePoint Simulator::NextWake(TimePoint now) const {
    TimePoint wake = now + LongestWait;
    if (const auto due = transmitter_.NextDue())
        wake = std::min(wake, *due);
    if (framer_.InFrame())
        wake = std::min(wake, lastByteAt_ + FrameGap);
    return std::max(wake, now);
}

void Simulator::WaitForLine(TimePoint now) {
    // Only the last byte of an answer ends a wait of the program; the others need only keep
    // their order and spacing, which a late wake-up does not change.
    const TimePoint wake = NextWake(now);
    const bool finalByte = transmitter_.NextEndsExchange() && transmitter_.NextDue() == wake;
    const TimePoint sleepUntil = finalByte ? std::max(now, wake - FinalByteSpin) : wake;
    if (ServeLine(sleepUntil - now))
        return;
    while (finalByte && Clock::now() < wake) {
    }
}

bool Simulator::ServeLine(Duration wait) {
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    const timespec timeout{static_cast<time_t>(nanos / 1'000'000'000),
                           static_cast<long>(nanos % 1'000'000'000)};
    std::array<pollfd, 2> fds{{
        {pty_->Master(), static_cast<short>(POLLIN | (unwritten_.empty() ? 0 : POLLOUT)), 0},
        {stopPipe_[0], POLLIN, 0},
    }};
    if (ppoll(fds.data(), fds.size(), &timeout, nullptr) <= 0)
        return false;
    if (fds[0].revents & POLLIN) {
        std::array<std::uint8_t, 256> buffer{};
        const ssize_t count = read(pty_->Master(), buffer.data(), buffer.size());
        const TimePoint arrived = Clock::now();
        for (ssize_t i = 0; i < count; ++i)
            OnByte(buffer[static_cast<std::size_t>(i)], arrived);
    } else if (fds[0].revents & (POLLHUP | POLLERR)) {
        // Nothing can be read or written until the device is reopened; wait instead of spinning.
        std::this_thread::sleep_for(wait);
    }
    return true;
}

std::uint8_t Simulator::NoiseInsteadOf(std::uint8_t byte) {
    std::uint8_t noise = faults_.RandomByte();
    while (noise == byte)
        noise = faults_.RandomByte();
    return noise;
}

void Simulator::UpdateRegisterDump(bool always) {
    const Configuration& configuration = State().configuration;
    std::string error;
    if (!(always ? registerDump_.Write(configuration, &error)
                 : registerDump_.Update(configuration, &error)) &&
        log_)
        log_(error);
}

bool Simulator::LineDead() const {
    return options_.silentAfterWrites && writesAnswered_ >= *options_.silentAfterWrites;
}

void Simulator::Log(const std::string& line) const {
    if (options_.log && log_)
        log_(line);
}

} // namespace zrt::sim
