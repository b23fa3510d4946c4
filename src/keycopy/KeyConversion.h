// Conversion of buffered RFID key codes between the form of controllers up to V05 (the code
// differentially encoded and rotated so that the gap before its header is on top) and the form
// from V06 on (the plain 64-bit EM4100-family transponder code).
#pragma once

#include "keycopy/MemoryBuffer.h"

#include <QString>
#include <cstdint>

namespace zrt::keycopy {

// Key bytes 0 to 7 as one value, key byte 7 the most significant.
std::uint64_t KeyCode(const KeyRecord& record);
void SetKeyCode(KeyRecord& record, std::uint64_t code);

// The name of the first transponder check that fails, in the order rows "1" to "10", columns
// "Z1" to "Z4", stop bit "End"; empty when the code passes. The header is not tested.
QString FailedTransponderCheck(std::uint64_t code);

std::uint64_t DifferentialEncode(std::uint64_t code);
std::uint64_t Integrate(std::uint64_t code);

// How far to rotate an encoded code left so that the first 0 of its first run of more than
// seven 0 bits (ended by a 1, scanning from bit 62 down) stands at bit 63; 0 without such a run.
int AlignmentRotation(std::uint64_t encoded);

std::uint64_t RotateLeft(std::uint64_t code, int bits);
std::uint64_t RotateRight(std::uint64_t code, int bits);

// Convert every occupied position, 1 to 999 in order, and return how many there were. The first
// position that does not have the expected structure raises a KeyCopyError; the positions before
// it stay converted, it and the later ones stay as they were.
int ConvertToV05(MemoryBuffer& buffer);
int ConvertToV06(MemoryBuffer& buffer);

QString ConvertedToV05Text(int count);
QString ConvertedToV06Text(int count);

} // namespace zrt::keycopy
