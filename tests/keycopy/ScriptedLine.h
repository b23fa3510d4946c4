// A serial line for tests without a simulator: each written frame is answered by a script
// (echo and reply bytes), and reads hand out what the script queued, never waiting. Between a
// discard and the next write the line delivers its idle bytes, as a line between frames does.
#pragma once

#include "platform/SerialLine.h"

#include <deque>
#include <functional>
#include <vector>

namespace zrt::keycopy::testing {

class ScriptedLine : public platform::SerialLine {
public:
    using Bytes = std::vector<std::uint8_t>;
    // What comes back for one written frame.
    using Answer = std::function<Bytes(const Bytes& frame)>;

    explicit ScriptedLine(Answer answer) : answer_(std::move(answer)) {}

    bool open(const std::string&, const platform::LineSettings&) override { return open_ = true; }
    bool isOpen() const override { return open_; }
    void close() override { open_ = false; }
    void setTimeouts(const platform::ReadTimeouts&) override {}

    std::size_t read(std::uint8_t* buffer, std::size_t n) override {
        if (betweenFrames_ && incoming_.empty())
            Deliver(idle);
        std::size_t count = 0;
        while (count < n && !incoming_.empty()) {
            buffer[count++] = incoming_.front();
            incoming_.pop_front();
        }
        return count;
    }

    std::size_t write(const std::uint8_t* buffer, std::size_t n) override {
        betweenFrames_ = false;
        const Bytes frame(buffer, buffer + n);
        written.push_back(frame);
        for (const std::uint8_t byte : answer_(frame))
            incoming_.push_back(byte);
        return n;
    }

    void discard() override {
        incoming_.clear();
        betweenFrames_ = true;
    }
    platform::SerialError lastError() const override { return platform::SerialError::None; }
    std::string lastErrorText() const override { return {}; }

    std::vector<Bytes> written;
    // What the line sends by itself between frames, handed out once per read.
    Bytes idle;

private:
    void Deliver(const Bytes& bytes) {
        incoming_.insert(incoming_.end(), bytes.begin(), bytes.end());
    }

    Answer answer_;
    bool betweenFrames_ = true;
    std::deque<std::uint8_t> incoming_;
    bool open_ = true;
};

} // namespace zrt::keycopy::testing
