/*
 * Opens a terminal device, puts it in raw mode and moves bytes under deadlines taken from a steady
 * clock. The order in open() matters: the descriptor is locked before its settings are touched,
 * and the buffers are flushed last, once the line is set up. A step that must succeed ends in
 * fail(), which closes the descriptor and records the error; errors during later transfers reach
 * it through lose(). An fd_ of -1 marks the port as closed, and the transfer methods test it
 * first. The descriptor is non-blocking, so waiting happens in ppoll() alone.
 */
#include "platform/PosixSerialPort.h"

#include "platform/SerialErrorText.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zrt::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WritePerByteMs = 50;
constexpr int WriteConstantMs = 500;

// For a rate outside the table this returns false and leaves speed alone; applySettings() then
// keeps the device's current speed and reports SettingsRefused.
bool ToSpeed(int baud, speed_t& speed) {
    struct Entry {
        int baud;
        speed_t speed;
    };
    static constexpr Entry table[] = {{1200, B1200},   {2400, B2400},     {4800, B4800},
                                      {9600, B9600},   {19200, B19200},   {38400, B38400},
                                      {57600, B57600}, {115200, B115200}, {230400, B230400}};
    for (const Entry& entry : table) {
        if (entry.baud == baud) {
            speed = entry.speed;
            return true;
        }
    }
    return false;
}

// Sizes other than 5, 6 and 7 fall back to eight bits.
tcflag_t ToCharacterSize(int dataBits) {
    switch (dataBits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

tcflag_t FrameBits(const LineSettings& settings) {
    tcflag_t bits = ToCharacterSize(settings.dataBits);
    // PARENB by itself means even parity, so a parity that is neither None nor Odd is sent as
    // even.
    if (settings.parity != Parity::None)
        bits |= PARENB;
    if (settings.parity == Parity::Odd)
        bits |= PARODD;
    if (settings.stopBits == 2)
        bits |= CSTOPB;
    return bits;
}

// The bits applySettings() clears before setting its own, and compares after reading back. CRTSCTS
// is in the mask but not in FrameBits(), so hardware flow control is switched off and checked to
// be off.
constexpr tcflag_t FrameMask = CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS;

// The raw mode we ask for, checked field by field: a driver may accept tcsetattr() and still
// keep some flags of its own.
bool IsRaw(const termios& t) {
    return (t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN)) == 0 &&
           (t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP)) == 0 &&
           (t.c_oflag & OPOST) == 0;
}

// Time left until deadline for ppoll(); never negative.
timespec Remaining(Clock::time_point deadline, Clock::time_point now) {
    // Clamped because a deadline that has just passed would give a negative time, which ppoll()
    // rejects. 1.25 s left becomes 1 s and 250000000 ns.
    const auto left = std::max(Clock::duration::zero(), deadline - now);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>(nanos.count())};
}

std::chrono::milliseconds Bound(int perByteMs, int constantMs, std::size_t n) {
    // Widened before multiplying so that a large n does not overflow int. A write of 8 bytes gets
    // 50 * 8 + 500 = 900 ms.
    return std::chrono::milliseconds(static_cast<long long>(perByteMs) * static_cast<long long>(n) +
                                     constantMs);
}

} // namespace

PosixSerialPort::~PosixSerialPort() {
    close();
}

std::string PosixSerialPort::ResolvePortPath(const std::string& nameOrPath) {
    if (nameOrPath.find('/') != std::string::npos)
        return nameOrPath;
    return "/dev/" + nameOrPath;
}

bool PosixSerialPort::open(const std::string& nameOrPath, const LineSettings& settings) {
    // Reopening first gives up the former descriptor with its locks. close() leaves the error
    // fields alone, so they are reset separately.
    close();
    error_ = SerialError::None;
    osError_ = 0;
    path_ = ResolvePortPath(nameOrPath);
    if (nameOrPath.empty())
        return fail(SerialError::NoSuchPort, ENOENT);

    // O_NONBLOCK keeps the open from waiting for a carrier, O_NOCTTY keeps the device from
    // becoming the controlling terminal, and O_CLOEXEC keeps the descriptor out of programs
    // started later.
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        const int openError = errno;
        return fail(ClassifyOpenError(openError), openError);
    }
    // TIOCEXCL keeps other users out; flock also keeps out root and programs that honour locks.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since any later system call may overwrite errno. EWOULDBLOCK means that
        // someone else holds the lock.
        const int lockError = errno;
        return fail(lockError == EWOULDBLOCK ? SerialError::InUse : SerialError::Other, lockError);
    }
    if (::ioctl(fd_, TIOCEXCL) != 0) {
        const int exclError = errno;
        // ENOTTY means the path opened but is not a terminal.
        return fail(exclError == ENOTTY ? SerialError::SettingsRefused : SerialError::Other,
                    exclError);
    }
    if (!applySettings(settings))
        return false;
    raiseModemLines(settings);
    requestLowLatency();
    ::tcflush(fd_, TCIOFLUSH);
    return true;
}

// False only when the attributes cannot be read, which ends open(). True can still come with
// error_ set, so the result alone does not say that the settings were taken.
bool PosixSerialPort::applySettings(const LineSettings& settings) {
    termios wanted{};
    if (::tcgetattr(fd_, &wanted) != 0)
        return fail(SerialError::SettingsRefused, errno);
    ::cfmakeraw(&wanted);
    // Control bits outside the mask stay as the driver had them. CLOCAL ignores the modem status
    // lines and CREAD turns the receiver on.
    wanted.c_cflag = (wanted.c_cflag & ~FrameMask) | FrameBits(settings) | CLOCAL | CREAD;
    wanted.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // Reads are timed by poll(); the driver itself never waits.
    wanted.c_cc[VMIN] = 0;
    wanted.c_cc[VTIME] = 0;
    speed_t speed{};
    const bool speedKnown = ToSpeed(settings.baud, speed);
    if (speedKnown) {
        ::cfsetispeed(&wanted, speed);
        ::cfsetospeed(&wanted, speed);
    }
    const bool applied = ::tcsetattr(fd_, TCSANOW, &wanted) == 0;
    const int applyError = applied ? 0 : errno;

    termios actual{};
    // tcsetattr() reports success when it could make any of the changes, so only reading the
    // settings back shows what took effect.
    const bool matches = speedKnown && applied && ::tcgetattr(fd_, &actual) == 0 &&
                         ::cfgetispeed(&actual) == speed && ::cfgetospeed(&actual) == speed &&
                         (actual.c_cflag & FrameMask) == (wanted.c_cflag & FrameMask) &&
                         IsRaw(actual);
    // A terminal that took the settings only in part stays open: an adapter without two stop
    // bits, for one, still talks to the controller. The caller warns the user and goes on.
    if (!matches) {
        error_ = SerialError::SettingsRefused;
        // This is 0 when tcsetattr() succeeded and only the read-back differs.
        osError_ = applyError;
    }
    return true;
}

void PosixSerialPort::raiseModemLines(const LineSettings& settings) {
    int lines = 0;
    if (settings.dtr)
        lines |= TIOCM_DTR;
    if (settings.rts)
        lines |= TIOCM_RTS;
    // A pty has no modem lines and refuses this; the line works without them.
    if (lines != 0)
        ::ioctl(fd_, TIOCMBIS, &lines);
}

void PosixSerialPort::requestLowLatency() {
    // USB adapters otherwise hold received bytes for up to 16 ms, which the 50 ms gap between
    // bytes can tolerate but the poll cycle of a busy line feels. Drivers without it are fine.
    serial_struct serial{};
    if (::ioctl(fd_, TIOCGSERIAL, &serial) != 0 || (serial.flags & ASYNC_LOW_LATENCY) != 0)
        return;
    serial.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(fd_, TIOCSSERIAL, &serial);
}

void PosixSerialPort::close() {
    if (fd_ < 0)
        return;
    ::ioctl(fd_, TIOCNXCL);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    // Makes a second close() harmless: the system may already have given the old number to another
    // file.
    fd_ = -1;
}

bool PosixSerialPort::fail(SerialError error, int osError) {
    // path_ survives the close, so lastErrorText() can still pass on the port it concerns.
    close();
    error_ = error;
    osError_ = osError;
    return false;
}

std::size_t PosixSerialPort::readPending(std::uint8_t* buffer, std::size_t n) {
    if (fd_ < 0 || n == 0 || !checkPresent())
        return 0;
    int waiting = 0;
    // Asking for the number of waiting bytes first keeps this call from waiting: with 3 waiting
    // and room for 10, it reads 3.
    if (::ioctl(fd_, FIONREAD, &waiting) < 0) {
        lose(errno);
        return 0;
    }
    if (waiting <= 0)
        return 0;
    const ssize_t count = ::read(fd_, buffer, std::min(n, static_cast<std::size_t>(waiting)));
    if (count < 0) {
        if (errno != EAGAIN && errno != EINTR)
            lose(errno);
        return 0;
    }
    return static_cast<std::size_t>(count);
}

bool PosixSerialPort::checkPresent() {
    if (fd_ < 0)
        return false;
    // No events are requested because poll() reports hang-ups and errors regardless; the zero
    // timeout makes it return at once.
    pollfd watched{fd_, 0, 0};
    if (::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        lose(EIO);
    return fd_ >= 0;
}

void PosixSerialPort::lose(int osError) {
    fail(SerialError::DeviceLost, osError);
}

std::size_t PosixSerialPort::read(std::uint8_t* buffer, std::size_t n) {
    std::size_t got = 0;
    if (fd_ < 0 || n == 0)
        return got;
    const auto start = Clock::now();
    const auto totalDeadline =
        start + Bound(timeouts_.totalPerByteMs, timeouts_.totalConstantMs, n);
    const auto interByte = std::chrono::milliseconds(timeouts_.interByteMs);
    // Until the first byte arrives only the total deadline applies; the gap between bytes counts
    // from then on.
    auto deadline = totalDeadline;
    auto now = start;
    while (got < n && now < deadline) {
        pollfd watched{fd_, POLLIN, 0};
        const timespec wait = Remaining(deadline, now);
        const int ready = ::ppoll(&watched, 1, &wait, nullptr);
        // An interrupted wait is no failure: the clock is read again below and the loop waits for
        // what is left.
        if (ready < 0 && errno != EINTR) {
            lose(errno);
            break;
        }
        if (ready > 0) {
            const ssize_t count = ::read(fd_, buffer + got, n - got);
            now = Clock::now();
            if (count > 0) {
                got += static_cast<std::size_t>(count);
                // Each arrival restarts the gap but cannot pass the total. With a total of 1000 ms
                // and a gap of 50, bytes at 100 ms move the deadline to 150, bytes at 980 ms to
                // 1000.
                deadline = std::min(totalDeadline, now + interByte);
                continue;
            }
            // A readable descriptor that yields nothing, a hang-up or an I/O error: the device is
            // gone. Carrying on would turn into a stream of empty reads.
            const bool wouldBlock = count < 0 && (errno == EAGAIN || errno == EINTR);
            if (!wouldBlock || (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
                lose(count < 0 ? errno : EIO);
                break;
            }
            continue;
        }
        now = Clock::now();
    }
    // Bytes that came before the device was lost are still returned, so a caller tells a loss from
    // a quiet line by isOpen() or lastError().
    return got;
}

std::size_t PosixSerialPort::write(const std::uint8_t* buffer, std::size_t n) {
    std::size_t done = 0;
    if (fd_ < 0)
        return done;
    // Set once for the whole call; progress does not extend it.
    const auto deadline = Clock::now() + Bound(WritePerByteMs, WriteConstantMs, n);
    while (done < n) {
        // Writing comes before waiting, and a partial write goes on from where it stopped. The
        // deadline is looked at only when the driver takes nothing.
        const ssize_t count = ::write(fd_, buffer + done, n - done);
        if (count > 0) {
            done += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN) {
            lose(errno);
            break;
        }
        const auto now = Clock::now();
        if (now >= deadline)
            break;
        pollfd watched{fd_, POLLOUT, 0};
        const timespec wait = Remaining(deadline, now);
        // A timeout or a signal falls through to one more write attempt, after which the deadline
        // check ends the loop.
        if (::ppoll(&watched, 1, &wait, nullptr) > 0 &&
            (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            lose(EIO);
            break;
        }
    }
    return done;
}

// Drops both the bytes received but not read and those written but not yet sent.
void PosixSerialPort::discard() {
    if (fd_ >= 0)
        ::tcflush(fd_, TCIOFLUSH);
}

std::string PosixSerialPort::lastErrorText() const {
    return SerialErrorText(error_, path_, osError_);
}

} // namespace zrt::platform
