// The controller's command bytes, the markers of its line and the sizes of its replies, named
// once for the configuration program, zrt and keycopy. The simulator keeps its own copies on
// purpose: a mistake here must not be shared by the side that checks it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zrt::protocol {

namespace command {

// Configuration registers: 02 rr reads registers rr and rr + 1, F2 rr value 00 writes rr.
// Their first data byte selects, so the decoder routes them by register too.
inline constexpr std::uint8_t ReadRegisters = 0x02;
inline constexpr std::uint8_t WriteRegister = 0xF2;

inline constexpr std::uint8_t ReadClock = 0x09;
inline constexpr std::uint8_t WriteClock = 0xF9;

// Identification: model and version, production date and QC mark.
inline constexpr std::uint8_t ReadModelVersion = 0x20;
inline constexpr std::uint8_t ReadProductionDate = 0x21;

inline constexpr std::uint8_t ReadProblems = 0x22;
inline constexpr std::uint8_t ReadMaxCycles = 0x23;

// Event memory.
inline constexpr std::uint8_t ReadNewEvents = 0x31;
inline constexpr std::uint8_t ReadEventRecord = 0x32;
inline constexpr std::uint8_t ReadEventPointer = 0x33;

// Keys.
inline constexpr std::uint8_t ReadKeyCounts = 0x57;
inline constexpr std::uint8_t ReadKeyPosition = 0x6D;
inline constexpr std::uint8_t EraseKey = 0x68;
inline constexpr std::uint8_t EnrolAtPosition = 0x64;
inline constexpr std::uint8_t SetKeyStatus = 0x69;
inline constexpr std::uint8_t EnrolNewKey = 0x63;
inline constexpr std::uint8_t EraseAllKeys = 0x52;
inline constexpr std::uint8_t IdentifyPresentedKey = 0x6E;
inline constexpr std::uint8_t EnrolMasterKey = 0x66;

// keycopy's memory commands.
inline constexpr std::uint8_t ReadMemoryByte = 0x00;
inline constexpr std::uint8_t ReadKeyMemoryWord = 0x10;
inline constexpr std::uint8_t WriteKeyMemoryWord = 0xE1;
inline constexpr std::uint8_t WriteMemoryByte = 0xF0;

} // namespace command

// The payload of a command that takes no argument: one 00 byte.
inline constexpr std::uint8_t NoArgument = 0x00;

// Both identification replies carry four data bytes.
inline constexpr int IdentificationReplyBytes = 4;

// A reply starts with three bytes: the address (its first byte with the high nibble inverted)
// and the header whose high nibble m announces 2m + 1 more bytes.
inline constexpr std::size_t ReplyHeaderSize = 3;
inline constexpr std::uint8_t ReplyAddressNibbleFlip = 0xF0;

constexpr std::uint8_t ReplyAddressByte(std::uint8_t firstAddressByte) {
    return static_cast<std::uint8_t>(firstAddressByte ^ ReplyAddressNibbleFlip);
}

// What the line carries between frames: an IButton line its idle byte, an RFID line a poll
// frame 55 A4 1F A9 xx ss (a reply from address A5 A4).
inline constexpr std::uint8_t IdleByte = 0xF0;
inline constexpr std::uint8_t PollFrameStart = 0x55;
inline constexpr std::array<std::uint8_t, 4> PollFramePattern{PollFrameStart, 0xA4, 0x1F, 0xA9};
inline constexpr std::size_t PollFrameSize = 6;

} // namespace zrt::protocol
