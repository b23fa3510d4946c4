/*
 * Opens a terminal device in raw mode and moves bytes through it with plain system calls. Reading
 * is built on poll with a deadline, so a silent line costs the caller no more than the limit it
 * gave. A failed open leaves the descriptor negative, which callers check through IsOpen before
 * they use the line.
 */
#include "RawLine.h"

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace zrt::testsim {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

RawLine::RawLine(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return;
    termios settings{};
    tcgetattr(fd_, &settings);
    // Raw mode stops the terminal layer from echoing, translating or collecting bytes into lines,
    // which would distort binary frames.
    cfmakeraw(&settings);
    tcsetattr(fd_, TCSANOW, &settings);
}

RawLine::~RawLine() {
    if (fd_ >= 0)
        close(fd_);
}

bool RawLine::Write(const Bytes& bytes) {
    return write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

Bytes RawLine::Read(std::size_t count, std::chrono::milliseconds limit) {
    Bytes received;
    const auto deadline = Clock::now() + limit;
    while (received.size() < count) {
        // Worked out afresh on each pass, so that bytes trickling in do not extend the limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd fd{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            break;
        std::uint8_t buffer[256];
        const std::size_t wanted = std::min(sizeof buffer, count - received.size());
        const ssize_t got = read(fd_, buffer, wanted);
        if (got > 0)
            received.insert(received.end(), buffer, buffer + got);
    }
    return received;
}

Bytes RawLine::ReadFor(std::chrono::milliseconds time) {
    // The count becomes the largest size_t, so only the time ends the read.
    return Read(static_cast<std::size_t>(-1), time);
}

void RawLine::Discard() {
    tcflush(fd_, TCIOFLUSH);
}

} // namespace zrt::testsim
