// A serial line for engine tests: a scripted controller answers every frame written at once, a
// read waits a short time for bytes instead of 550 ms, and between frames the line can repeat an
// idle pattern (F0 bytes, poll frames). Thread-safe: the engine reads on its thread while the
// test looks at what was written.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/SerialLine.h"
#include "protocol/FrameCodec.h"

namespace zrt::link::test {

using protocol::Bytes;

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

inline const Bytes PingBytes(protocol::PingFrame.begin(), protocol::PingFrame.end());
inline const Bytes PingAnswerBytes(protocol::PingAnswer.begin(), protocol::PingAnswer.end());

// What a controller answers to a frame: its echo and a reply with two data bytes (the command
// byte and 01), or the ping answer.
inline Bytes ControllerAnswer(const Bytes& frame) {
    if (frame == PingBytes) {
        return Concat({frame, PingAnswerBytes});
    }
    const std::uint8_t command = frame.size() > 3 ? frame[3] : 0;
    return Concat({frame, protocol::BuildReplyFrame(protocol::DefaultAddress, {command, 0x01})});
}

class FakeSerialLine : public platform::SerialLine {
public:
    using Responder = std::function<Bytes(const Bytes& written)>;

    explicit FakeSerialLine(Responder responder = ControllerAnswer)
        : responder_(std::move(responder)) {}

    void SetResponder(Responder responder) {
        std::lock_guard lock(mutex_);
        responder_ = std::move(responder);
    }
    // Bytes the line repeats while nothing else waits to be read (empty: a silent line).
    void SetIdlePattern(Bytes pattern) {
        std::lock_guard lock(mutex_);
        idle_ = std::move(pattern);
        idleAt_ = 0;
    }
    void Feed(const Bytes& bytes) {
        std::lock_guard lock(mutex_);
        incoming_.insert(incoming_.end(), bytes.begin(), bytes.end());
        arrived_.notify_all();
    }
    // The device goes away: the line closes itself, as a pulled USB adapter does.
    void LoseDevice() {
        std::lock_guard lock(mutex_);
        open_ = false;
        error_ = platform::SerialError::DeviceLost;
        arrived_.notify_all();
    }
    std::vector<Bytes> Written() const {
        std::lock_guard lock(mutex_);
        return written_;
    }
    // When each frame of Written() was written.
    std::vector<std::chrono::steady_clock::time_point> WriteTimes() const {
        std::lock_guard lock(mutex_);
        return writeTimes_;
    }
    std::size_t Reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }
    std::size_t Discards() const {
        std::lock_guard lock(mutex_);
        return discards_;
    }

    bool open(const std::string&, const platform::LineSettings&) override { return open_; }
    bool isOpen() const override {
        std::lock_guard lock(mutex_);
        return open_;
    }
    void close() override {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void setTimeouts(const platform::ReadTimeouts&) override {}

    std::size_t read(std::uint8_t* buffer, std::size_t n) override {
        std::unique_lock lock(mutex_);
        ++reads_;
        std::size_t count = 0;
        const auto deadline = std::chrono::steady_clock::now() + ReadWait;
        while (count < n && open_) {
            if (!incoming_.empty()) {
                buffer[count++] = incoming_.front();
                incoming_.pop_front();
            } else if (!idle_.empty()) {
                buffer[count++] = idle_[idleAt_];
                idleAt_ = (idleAt_ + 1) % idle_.size();
                lock.unlock();
                std::this_thread::sleep_for(IdleByteTime);
                lock.lock();
            } else if (arrived_.wait_until(lock, deadline) == std::cv_status::timeout) {
                break;
            }
        }
        return count;
    }
    std::size_t write(const std::uint8_t* buffer, std::size_t n) override {
        std::lock_guard lock(mutex_);
        if (!open_) {
            return 0;
        }
        Bytes frame(buffer, buffer + n);
        written_.push_back(frame);
        writeTimes_.push_back(std::chrono::steady_clock::now());
        const Bytes answer = responder_ ? responder_(frame) : Bytes{};
        incoming_.insert(incoming_.end(), answer.begin(), answer.end());
        arrived_.notify_all();
        return n;
    }
    void discard() override {
        std::lock_guard lock(mutex_);
        incoming_.clear();
        ++discards_;
    }
    platform::SerialError lastError() const override {
        std::lock_guard lock(mutex_);
        return error_;
    }
    std::string lastErrorText() const override {
        return lastError() == platform::SerialError::DeviceLost ? "устройството е изключено" : "";
    }

    // How long a read waits for a missing byte (the real line waits 550 ms).
    static constexpr std::chrono::milliseconds ReadWait{30};
    static constexpr std::chrono::microseconds IdleByteTime{200};

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    Responder responder_;
    std::deque<std::uint8_t> incoming_;
    Bytes idle_;
    std::size_t idleAt_ = 0;
    std::vector<Bytes> written_;
    std::vector<std::chrono::steady_clock::time_point> writeTimes_;
    std::size_t reads_ = 0;
    std::size_t discards_ = 0;
    bool open_ = true;
    platform::SerialError error_ = platform::SerialError::None;
};

} // namespace zrt::link::test
