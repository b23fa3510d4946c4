// keycopy's exchange with the controller: the line check that waits for what the line sends by
// itself, and Transceive, one request frame with its echo and reply, retried up to four times.
// It blocks the caller until the controller has answered or the line's time-outs have run out.
#pragma once

#include "keycopy/KeyLayout.h"
#include "platform/SerialLine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zrt::keycopy {

inline constexpr std::uint16_t KeyCopyAddress = 0xA5A5;

// A command and its result. In a request the data starts with the command byte; in a result it
// holds the reply data bytes.
struct CommandRecord {
    bool success = false;
    std::uint16_t address = KeyCopyAddress;
    std::array<std::uint8_t, 32> data{};
};

// A request of the given command and payload bytes to the keycopy address.
CommandRecord MakeRequest(std::initializer_list<std::uint8_t> commandAndPayload);

class KeyCopyLink {
public:
    // The waits between attempts; tests and the benchmark may replace them.
    using Pause = std::function<void(int milliseconds)>;
    static void Sleep(int milliseconds);

    static constexpr int Attempts = 4;
    static constexpr int ShortReplyPauseMs = 1000;
    static constexpr int CheckLinePauseMs = 10;

    explicit KeyCopyLink(platform::SerialLine& line, Pause pause = Sleep);

    // Waits for the bytes that the line delivers between frames; sends nothing.
    bool CheckLine(InterfaceType type);

    // n: request length in 16-bit words (command byte included); e: expected reply length in
    // words. Raises a KeyCopyError for a missing echo and a wrong reply address; every other
    // failure gives a result whose success flag is false.
    CommandRecord Transceive(const CommandRecord& request, int n, bool noReply, int e);

    void PauseFor(int milliseconds) const { pause_(milliseconds); }

    // Hex text of the last frame sent and of what came back, for diagnosis.
    const std::string& kTxd() const { return kTxd_; }
    const std::string& kRxd() const { return kRxd_; }

private:
    std::size_t ReadInto(std::uint8_t* buffer, std::size_t n);
    std::size_t ReadEcho(const std::vector<std::uint8_t>& frame, std::vector<std::uint8_t>& echo);

    platform::SerialLine& line_;
    Pause pause_;
    std::string kTxd_;
    std::string kRxd_ = "Hello";
};

} // namespace zrt::keycopy
