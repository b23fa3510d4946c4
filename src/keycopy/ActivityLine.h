// A serial line that reports its traffic: wraps the real line and tells the window when bytes
// went out or came in, so the lamps can follow the port.
#pragma once

#include "platform/SerialLine.h"

#include <functional>
#include <memory>

namespace zrt::keycopy {

class ActivityLine final : public platform::SerialLine {
public:
    using Activity = std::function<void()>;

    ActivityLine(std::unique_ptr<platform::SerialLine> line, Activity sent, Activity received);

    bool open(const std::string& nameOrPath, const platform::LineSettings& settings) override {
        return line_->open(nameOrPath, settings);
    }
    bool isOpen() const override { return line_->isOpen(); }
    void close() override { line_->close(); }
    void setTimeouts(const platform::ReadTimeouts& timeouts) override {
        line_->setTimeouts(timeouts);
    }
    std::size_t read(std::uint8_t* buffer, std::size_t n) override;
    std::size_t write(const std::uint8_t* buffer, std::size_t n) override;
    void discard() override { line_->discard(); }
    platform::SerialError lastError() const override { return line_->lastError(); }
    std::string lastErrorText() const override { return line_->lastErrorText(); }

private:
    std::unique_ptr<platform::SerialLine> line_;
    Activity sent_;
    Activity received_;
};

} // namespace zrt::keycopy
