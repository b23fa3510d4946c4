// Recognising the sync type from what the line sends by itself, and waiting for the RFID poll
// frame before the communication thread takes its turn. Every function here only reads the line
// and returns what it found; the caller stores the SyncIndex and writes the history.
#pragma once

#include "platform/SerialLine.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace zrt::link {

// A line that keeps sending bytes other than F0 and 55 never ends a detection by its empty
// reads, so each detection is also bounded by elapsed time. The bounds leave room for the
// slowest honest detection (seven empty reads of about 550 ms each).
inline constexpr std::chrono::milliseconds ConnectDetectionBound{5000};
inline constexpr std::chrono::milliseconds RedetectionBound{7000};

struct SyncDetectionResult {
    int syncIndex = 0;  // the SyncIndex to keep: detected, or the previous one
    int emptyReads = 0; // single-byte reads that returned nothing
    // The four bytes compared with the patterns, 00 where a read returned nothing; the
    // re-detection's history shows the first three.
    std::array<std::uint8_t, 4> bytes{};
    bool timedOut = false; // the elapsed-time bound ended the detection
    bool lineLost = false; // the port closed under the detection
};

// At connect: up to 4 empty reads wait for an F0 or 55; 4 empty reads mean a silent line (0).
SyncDetectionResult DetectZRTType(zrt::platform::SerialLine& line, int currentSyncIndex,
                                  std::chrono::milliseconds bound = ConnectDetectionBound);

// Later, while the controller is not in communication mode: the same with up to 7 empty reads;
// 4 to 6 leave the type as it was, 7 mean a silent line.
SyncDetectionResult RedetectZRTType(zrt::platform::SerialLine& line, int currentSyncIndex,
                                    std::chrono::milliseconds bound = RedetectionBound);

enum class PollWaitResult {
    Found,     // the poll frame (or, before a ping, its start and five more bytes) went by
    Stopped,   // the communication thread was asked to stop
    LineClosed // the port is closed (the device was lost)
};

using StopRequested = std::function<bool()>;

// Before a cycle on an RFID line: reads until 55 A4 xx A9 and the two bytes after it.
PollWaitResult WaitForPollFrame(zrt::platform::SerialLine& line, const StopRequested& stop);

// Before a ping on an RFID line: reads until a 55, then five more bytes.
PollWaitResult WaitForPollFrameStart(zrt::platform::SerialLine& line, const StopRequested& stop);

} // namespace zrt::link
