// The key table of the controller over the key memory that keycopy's memory commands reach: a
// key's status, erasing and storing keys, and taking the key an enrolment waits for.
#pragma once

#include "ControllerState.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace zrt::sim {

// Positions the key commands can change: 1 to the table's key count.
bool InTable(const KeyMemory& memory, int keyNumber);

// The status byte a key command reports: the stored status, 00 (free) for a position without a key.
std::uint8_t ReportedStatus(const KeyMemory& memory, int keyNumber);
// The type byte reported with a position: the reader's key type for a stored key, else 00.
std::uint8_t ReportedType(const ControllerState& state, int keyNumber);

// Where the key memory keeps it: key byte 7 for 8-byte keys, the internal memory for 16-byte ones.
void SetStatus(KeyMemory& memory, int keyNumber, std::uint8_t status);
// Key bytes to 0 and, for 16-byte keys, the status to free.
void EraseKey(KeyMemory& memory, int keyNumber);
// The key bytes, then the status active.
void StoreKey(KeyMemory& memory, int keyNumber, const std::vector<std::uint8_t>& key);
// The first position without a key, or 0 when the table is full.
int FirstFreeKey(const KeyMemory& memory);

// Takes the key the pending enrolment waits for once its time has come. True when a key was
// taken.
bool TakeDueKey(ControllerState& state, std::chrono::steady_clock::time_point now);

} // namespace zrt::sim
