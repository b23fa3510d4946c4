#include "keycopy/KeyCopyLink.h"
#include "protocol/CommandCodes.h"

#include "keycopy/KeyCopyError.h"
#include "keycopy/KeyCopyTexts.h"
#include "protocol/FrameCodec.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace zrt::keycopy {

namespace {

constexpr std::size_t ReplyOverhead = 4; // header of three bytes and the sum byte
constexpr std::uint8_t IButtonIdleByte = protocol::IdleByte;
using protocol::PollFrameStart;
constexpr std::size_t PollFrameLength = 6;

std::vector<std::uint8_t> RequestFrame(const CommandRecord& request, int n) {
    // Only the low four bits count, so a request carries at most 15 words. With n = 3 the frame
    // has 3 header bytes, 6 data bytes and the sum, 10 in all.
    const int words = n & 0x0F;
    std::vector<std::uint8_t> frame;
    frame.reserve(2 * words + 4);
    frame.push_back(static_cast<std::uint8_t>(request.address >> 8));
    frame.push_back(static_cast<std::uint8_t>(request.address & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(words));
    // The third byte holds the bare word count while HeaderCheck() runs; the result then takes its
    // place, so the sum below covers the check and not the count.
    frame[2] = protocol::HeaderCheck(frame.data());
    frame.insert(frame.end(), request.data.begin(), request.data.begin() + 2 * words);
    frame.push_back(protocol::SumCheck(frame.data(), frame.size()));
    return frame;
}

bool SumsToZero(const std::vector<std::uint8_t>& bytes) {
    unsigned sum = 0;
    for (const std::uint8_t byte : bytes)
        sum += byte;
    return sum % 256 == 0;
}

} // namespace

CommandRecord MakeRequest(std::initializer_list<std::uint8_t> commandAndPayload) {
    CommandRecord request;
    std::copy(commandAndPayload.begin(), commandAndPayload.end(), request.data.begin());
    return request;
}

void KeyCopyLink::Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

KeyCopyLink::KeyCopyLink(platform::SerialLine& line, Pause pause)
    : line_(line), pause_(std::move(pause)) {}

std::size_t KeyCopyLink::ReadInto(std::uint8_t* buffer, std::size_t n) {
    const std::size_t count = line_.read(buffer, n);
    // A vanished adapter says more than "no echo" would.
    if (count < n && !line_.isOpen())
        throw KeyCopyError(QString::fromStdString(line_.lastErrorText()));
    return count;
}

std::size_t KeyCopyLink::ReadEcho(const std::vector<std::uint8_t>& frame,
                                  std::vector<std::uint8_t>& echo) {
    // Idle traffic already on its way when the frame went out arrives before the echo: an F0
    // byte of an iButton line or a whole poll frame of an RFID line. Skipped within the time the
    // echo itself may take, so a line that only idles still ends in "no echo".
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(platform::KeyCopyTimeouts.totalConstantMs +
                                                    platform::KeyCopyTimeouts.totalPerByteMs *
                                                        static_cast<int>(frame.size()));
    std::array<std::uint8_t, PollFrameLength> skipped{};
    while (ReadInto(echo.data(), 1) == 1) {
        // Tested before the idle bytes, so that a frame that itself begins with 55 or F0 is still
        // recognised.
        if (echo[0] == frame[0])
            return 1 + ReadInto(echo.data() + 1, echo.size() - 1);
        if (echo[0] == PollFrameStart)
            ReadInto(skipped.data(), PollFrameLength - 1);
        else if (echo[0] != IButtonIdleByte)
            return 1 + ReadInto(echo.data() + 1, echo.size() - 1);
        if (std::chrono::steady_clock::now() >= deadline)
            return 0;
    }
    return 0;
}

bool KeyCopyLink::CheckLine(InterfaceType type) {
    const auto wanted = static_cast<std::size_t>(CheckLineByteCount(type));
    std::array<std::uint8_t, 8> bytes{};
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // Drops older bytes, so that only those arriving from now on prove a live line.
        line_.discard();
        if (ReadInto(bytes.data(), wanted) == wanted)
            return true;
        pause_(CheckLinePauseMs);
    }
    return false;
}

CommandRecord KeyCopyLink::Transceive(const CommandRecord& request, int n, bool noReply, int e) {
    const std::vector<std::uint8_t> frame = RequestFrame(request, n);
    const std::size_t replyLength =
        2 * static_cast<std::size_t>(std::clamp(e, 0, 16)) + ReplyOverhead;
    std::vector<std::uint8_t> echo(frame.size());
    std::vector<std::uint8_t> reply(replyLength);

    CommandRecord result = request;
    result.success = false;
    bool received = false;
    int attempt = 0;
    line_.discard();
    while (attempt < Attempts && !received) {
        ++attempt;
        line_.discard();
        kTxd_ = protocol::BytesToHex(frame.data(), frame.size());
        line_.write(frame.data(), frame.size());
        if (noReply)
            return result;
        const std::size_t echoed = ReadEcho(frame, echo);
        if (echoed < echo.size()) {
            kRxd_ = protocol::BytesToHex(echo.data(), echoed);
            throw KeyCopyError(texts::NoEcho);
        }
        const std::size_t replied = ReadInto(reply.data(), reply.size());
        kRxd_ = protocol::BytesToHex(echo) + " " + protocol::BytesToHex(reply.data(), replied) +
                " :" + std::to_string(attempt);
        if (replied < reply.size()) {
            pause_(ShortReplyPauseMs);
            continue;
        }
        received = SumsToZero(reply);
    }
    if (!received)
        return result;

    const auto addressHigh = static_cast<std::uint8_t>(request.address >> 8);
    const auto addressLow = static_cast<std::uint8_t>(request.address & 0xFF);
    if (reply[0] != protocol::ReplyAddressByte(addressHigh) || reply[1] != addressLow)
        throw KeyCopyError(texts::WrongAddress);
    result.success = true;
    result.data.fill(0);
    std::copy(reply.begin() + 3, reply.end() - 1, result.data.begin());
    return result;
}

} // namespace zrt::keycopy
