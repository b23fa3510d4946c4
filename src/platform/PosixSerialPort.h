// The serial line on a POSIX terminal device (termios + poll). Reads follow the line's timeouts
// on a monotonic clock, so a short read means the line was quiet, never that a signal or a clock
// change cut it. A device that disappears closes the port at once, so a loop on isOpen() ends.
// One thread uses a port at a time.
#pragma once

#include "platform/SerialLine.h"

#include <string>

namespace zrt::platform {

class PosixSerialPort final : public SerialLine {
public:
    PosixSerialPort() = default;
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    // A bare name ("ttyUSB0") lives under /dev; anything with a slash is a path used as it is.
    static std::string ResolvePortPath(const std::string& nameOrPath);

    // Exclusive (TIOCEXCL and flock), raw, settings read back and verified. DTR (and RTS when
    // asked) is raised; RTS not asked for is left as the driver set it. Lines without modem
    // control (a pty) and drivers without low-latency mode are accepted as they are.
    // A terminal that takes the line settings only in part is kept open with lastError()
    // SettingsRefused, for the caller to warn about; something that is no terminal is refused.
    bool open(const std::string& nameOrPath, const LineSettings& settings) override;
    bool isOpen() const override { return fd_ >= 0; }
    void close() override;

    void setTimeouts(const ReadTimeouts& timeouts) override { timeouts_ = timeouts; }

    std::size_t read(std::uint8_t* buffer, std::size_t n) override;
    // Writes all n bytes within 50 ms a byte + 500 ms; returns how many went out.
    std::size_t write(const std::uint8_t* buffer, std::size_t n) override;
    void discard() override;
    std::size_t readPending(std::uint8_t* buffer, std::size_t n) override;
    // A hang-up or an error on the descriptor: an adapter pulled out, a pty whose other side
    // closed.
    bool checkPresent() override;

    SerialError lastError() const override { return error_; }
    std::string lastErrorText() const override;

private:
    bool fail(SerialError error, int osError);
    void lose(int osError);
    bool applySettings(const LineSettings& settings);
    void raiseModemLines(const LineSettings& settings);
    void requestLowLatency();

    int fd_ = -1;
    std::string path_;
    ReadTimeouts timeouts_ = ControllerTimeouts;
    SerialError error_ = SerialError::None;
    int osError_ = 0;
};

} // namespace zrt::platform
