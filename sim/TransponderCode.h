// RFID key codes as the simulated controller stores them: the 64-bit code of an EM4100-family
// read-only transponder (after-V06 form), and the same code as controllers up to V05 keep it,
// differentially encoded and rotated so that the gap of its header is on top, with the key's
// status in the top byte.
#pragma once

#include <cstdint>

namespace zrt::sim {

// Header of nine 1 bits, ten rows of four data bits with even parity, four column parity bits,
// stop bit 0; the first bit sent is bit 63. data40 gives the rows, its bit 39 first.
std::uint64_t TransponderCode(std::uint64_t data40);

std::uint64_t UpToV05Form(std::uint64_t transponderCode, std::uint8_t status);

} // namespace zrt::sim
