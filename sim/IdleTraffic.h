// What the line carries between frames, by sync type: nothing (net), F0 bytes back to back
// (iButton), or a poll frame 55 A4 1F A9 xx ss from address A5A4 every 50 ms (RFID), which is what
// an RFID reader polling its bus about twenty times a second looks like.
#pragma once

#include "SimulatorOptions.h"
#include "Transmitter.h"

namespace zrt::sim {

inline constexpr std::chrono::milliseconds RfidPollInterval{50};

class IdleTraffic {
public:
    explicit IdleTraffic(SyncType sync) : sync_(sync) {}

    bool Present() const { return sync_ != SyncType::Net; }

    // The next unit to put on the line: one F0, or one whole poll frame.
    Bytes NextUnit();
    // From the start of one unit to the start of the next.
    Duration Period() const;
    // A poll frame reaches the reader whole, so a reader never starts in the middle of one.
    bool IsBurst() const { return sync_ == SyncType::Rfid; }
    // Quiet time after an exchange before the idle traffic comes back.
    Duration ResumeDelay() const;

private:
    SyncType sync_;
    std::uint8_t pollCounter_ = 0;
};

} // namespace zrt::sim
