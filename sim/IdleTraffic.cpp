/*
 * Derives the idle line's bytes and timing from the sync type; callers check Present first,
 * because NextUnit would build a poll frame even for Net.
 */
#include "IdleTraffic.h"

#include "protocol/FrameCodec.h"

namespace zrt::sim {

namespace {

constexpr std::uint8_t IButtonIdleByte = 0xF0;
constexpr protocol::Address RfidReaderAddress{0xA5, 0xA4};
constexpr std::uint8_t RfidPollMark = 0xA9;

} // namespace

Bytes IdleTraffic::NextUnit() {
    if (sync_ == SyncType::IButton)
        return Bytes{IButtonIdleByte};
    // The poll counter wraps from 255 to 0.
    return protocol::BuildReplyFrame(RfidReaderAddress, Bytes{RfidPollMark, pollCounter_++});
}

Duration IdleTraffic::Period() const {
    return sync_ == SyncType::Rfid ? Duration(RfidPollInterval) : WireByteTime;
}

Duration IdleTraffic::ResumeDelay() const {
    return sync_ == SyncType::Rfid ? Duration(RfidPollInterval) : Duration::zero();
}

} // namespace zrt::sim
