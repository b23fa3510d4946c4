/*
 * Gathers incoming bytes into one frame and tests it again after each byte, so Feed reports the
 * moment at which TakeFrame should empty it.
 */
#include "RequestFramer.h"

#include "protocol/FrameCodec.h"

#include <utility>

namespace zrt::sim {

namespace {

// Far beyond the longest request a 4-bit word count can describe; garbage never grows forever.
constexpr std::size_t MaxFrameLength = 64;

bool HeaderIsValid(const Bytes& frame) {
    return protocol::HeaderCheck(frame.data()) == frame[2];
}

} // namespace

bool RequestFramer::Feed(std::uint8_t byte) {
    frame_.push_back(byte);
    return IsComplete();
}

Bytes RequestFramer::TakeFrame() {
    return std::exchange(frame_, {});
}

bool RequestFramer::IsComplete() const {
    if (frame_.size() >= MaxFrameLength)
        return true;
    if (frame_.size() < 4 || !HeaderIsValid(frame_))
        return false;
    const bool countIsZero = (frame_[2] >> 4) == 0;
    // Four bytes are a whole frame only with a zero count and a zero sum check; otherwise more
    // must come.
    if (frame_.size() == 4)
        return countIsZero && protocol::SumCheck(frame_.data(), 4) == 0;
    const CommandEntry* entry = table_.Find(frame_[3]);
    if (entry == nullptr || !entry->payloadLength)
        return false;
    // A 6-byte payload completes the frame at 11 bytes.
    return frame_.size() >= 5 + *entry->payloadLength;
}

} // namespace zrt::sim
