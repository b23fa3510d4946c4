/*
 * Reads the line byte by byte to tell its sync type, or to let a poll frame go by. The two
 * detections share one routine and differ in how many empty reads they allow. It hunts for a
 * marker byte, then compares four bytes with the patterns; without a match the caller's index
 * comes back. The two waits have no time bound and end on a frame, a stop request or a closed
 * port.
 */
#include "link/core/SyncDetection.h"
#include "protocol/CommandCodes.h"

#include "link/core/SyncType.h"

namespace zrt::link {

namespace {

using Clock = std::chrono::steady_clock;
using zrt::platform::SerialLine;

using protocol::IdleByte;
constexpr std::uint8_t PollStart = protocol::PollFrameStart;
constexpr std::uint8_t PollAddressLow = protocol::PollFramePattern[1];
constexpr std::uint8_t PollData = protocol::PollFramePattern[3];
constexpr std::array<std::uint8_t, 4> IButtonPattern{IdleByte, IdleByte, IdleByte, IdleByte};
constexpr std::array<std::uint8_t, 4> RfidPattern = protocol::PollFramePattern;

// Up to maxEmpty empty single-byte reads wait for the first F0 or 55; if it came after at most
// three of them, it and the next three bytes decide the type.
SyncDetectionResult Detect(SerialLine& line, int currentSyncIndex, int maxEmpty,
                           std::chrono::milliseconds bound) {
    constexpr int MaxEmptyBeforeComparing = 3;
    SyncDetectionResult result;
    result.syncIndex = currentSyncIndex;
    const auto deadline = Clock::now() + bound;
    std::uint8_t byte = 0;
    bool marker = false;
    // Empty reads are counted in total, not in a row: other bytes neither reset the count nor add
    // to it.
    while (!marker && result.emptyReads < maxEmpty) {
        if (Clock::now() >= deadline) {
            result.timedOut = true;
            return result;
        }
        if (line.read(&byte, 1) == 1)
            marker = byte == IdleByte || byte == PollStart;
        else
            ++result.emptyReads;
        // A read on a closed port also returns nothing, so without this check a lost device would
        // be counted as a silent line.
        if (!line.isOpen()) {
            result.lineLost = true;
            return result;
        }
    }
    if (!marker) {
        result.syncIndex = static_cast<int>(SyncType::Net);
        return result;
    }
    // Can hold only with the larger limit: with 4, the loop has already ended by the fourth empty
    // read.
    if (result.emptyReads > MaxEmptyBeforeComparing)
        return result;

    result.bytes[0] = byte;
    // A read that returns nothing leaves its 00, which fits neither pattern, so a broken-off
    // sequence such as F0 F0 00 F0 keeps the previous type.
    for (std::size_t i = 1; i < result.bytes.size(); ++i)
        line.read(&result.bytes[i], 1);
    if (!line.isOpen())
        result.lineLost = true;
    else if (result.bytes == RfidPattern)
        result.syncIndex = static_cast<int>(SyncType::RFID);
    else if (result.bytes == IButtonPattern)
        result.syncIndex = static_cast<int>(SyncType::IButton);
    return result;
}

bool ReadByte(SerialLine& line, std::uint8_t& byte) {
    return line.read(&byte, 1) == 1;
}

} // namespace

SyncDetectionResult DetectZRTType(SerialLine& line, int currentSyncIndex,
                                  std::chrono::milliseconds bound) {
    return Detect(line, currentSyncIndex, 4, bound);
}

SyncDetectionResult RedetectZRTType(SerialLine& line, int currentSyncIndex,
                                    std::chrono::milliseconds bound) {
    return Detect(line, currentSyncIndex, 7, bound);
}

PollWaitResult WaitForPollFrame(SerialLine& line, const StopRequested& stop) {
    std::uint8_t byte = 0;
    // A byte that broke the pattern may itself start the next poll frame.
    bool examineAgain = false;
    for (;;) {
        if (stop())
            return PollWaitResult::Stopped;
        if (!line.isOpen())
            return PollWaitResult::LineClosed;
        // The byte kept from a failed match is used before a new one is read. In 55 55 A4 1F A9
        // the second 55 fails as the address byte, then serves as the start.
        if (!examineAgain && !ReadByte(line, byte))
            continue;
        examineAgain = false;
        if (byte != PollStart || !ReadByte(line, byte))
            continue;
        if (byte != PollAddressLow) {
            examineAgain = true;
            continue;
        }
        std::uint8_t headerAndData[2] = {};
        if (line.read(headerAndData, 2) != 2)
            continue;
        // The byte before this one may have any value; it is read but not compared.
        if (headerAndData[1] != PollData) {
            byte = headerAndData[1];
            examineAgain = true;
            continue;
        }
        std::uint8_t rest[2] = {};
        // Takes the last two bytes off the line so that they are not left for the caller's next
        // read.
        line.read(rest, 2);
        return line.isOpen() ? PollWaitResult::Found : PollWaitResult::LineClosed;
    }
}

PollWaitResult WaitForPollFrameStart(SerialLine& line, const StopRequested& stop) {
    std::uint8_t byte = 0;
    for (;;) {
        if (stop())
            return PollWaitResult::Stopped;
        if (!line.isOpen())
            return PollWaitResult::LineClosed;
        // Matches the start byte alone, so a 55 inside a frame is accepted too; the five bytes
        // after it make up one frame's length.
        if (ReadByte(line, byte) && byte == PollStart) {
            std::uint8_t rest[5] = {};
            line.read(rest, 5);
            return line.isOpen() ? PollWaitResult::Found : PollWaitResult::LineClosed;
        }
    }
}

} // namespace zrt::link
