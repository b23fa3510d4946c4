// A serial line as the link code sees it: open with line settings, blocking reads bounded by
// timeouts, write, discard, close. The protocol code never touches termios; tests and the
// simulator reach the same code through a pseudo-terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zrt::platform {

enum class Parity { None, Even, Odd };

struct LineSettings {
    int baud = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 2;
    bool dtr = true;  // raise DTR
    bool rts = false; // raise RTS too; false leaves it as the driver set it
};

// A read of N bytes returns as soon as N bytes have arrived; after a received byte a gap longer
// than interByteMs ends it; in any case it ends after totalPerByteMs * N + totalConstantMs.
struct ReadTimeouts {
    int interByteMs = 50;
    int totalPerByteMs = 50;
    int totalConstantMs = 500;
};

// The controller program's line: 9600 8N2, DTR on, 50 ms between bytes, 50 ms a byte + 500 ms.
inline constexpr LineSettings ControllerLine{};
inline constexpr ReadTimeouts ControllerTimeouts{};

// The key-copy program's line: 9600 8N1, DTR and RTS raised, 200 ms between bytes,
// 20 ms a byte + 2000 ms.
inline constexpr LineSettings KeyCopyLine{9600, 8, Parity::None, 1, true, true};
inline constexpr ReadTimeouts KeyCopyTimeouts{200, 20, 2000};

enum class SerialError {
    None,
    NoSuchPort,
    InUse,
    NoPermission,
    SettingsRefused,
    DeviceLost,
    Other,
};

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Opens a device name ("ttyUSB0") or a path ("/dev/ttyUSB0", a pty, a by-id link). A line
    // that opened but took its settings only in part returns true with lastError()
    // SettingsRefused: warn the user and go on.
    virtual bool open(const std::string& nameOrPath, const LineSettings& settings) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    virtual void setTimeouts(const ReadTimeouts& timeouts) = 0;

    // Reads up to n bytes within the timeouts; returns how many arrived. A short count is not an
    // error of the port: the caller compares it. A lost device closes the line and sets
    // lastError() to DeviceLost, so a caller's loop on isOpen() ends instead of spinning.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t n) = 0;
    virtual std::size_t write(const std::uint8_t* buffer, std::size_t n) = 0;

    // Throws away everything waiting in both directions.
    virtual void discard() = 0;

    // Takes up to n bytes that have already arrived, without waiting for more. A line that
    // cannot tell what is waiting returns 0, and its users fall back to read().
    virtual std::size_t readPending(std::uint8_t* buffer, std::size_t n) {
        (void)buffer;
        (void)n;
        return 0;
    }

    // Looks, without waiting, whether the device is still there. A device that went away closes
    // the line and sets lastError() to DeviceLost, as a failed read does.
    virtual bool checkPresent() { return isOpen(); }

    virtual SerialError lastError() const = 0;
    // What went wrong, in words the user can act on (Bulgarian, as the rest of the program).
    virtual std::string lastErrorText() const = 0;
};

} // namespace zrt::platform
