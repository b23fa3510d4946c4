// Where the controller keeps its keys for each interface type, what its capacity code means,
// and the checks of a transfer's run of keys against the buffer and the lock system.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace zrt::keycopy {

enum class InterfaceType { Kelvo, Rasmi, Tendu };

QString InterfaceName(InterfaceType type);

// Bytes of a key in the key memory and in the buffer: 8, or 16 for Tendu.
int KeyLength(InterfaceType type);
int WordsPerKey(InterfaceType type);

// Byte address of word w of key number k (k from 1). Key memory addresses are 16 bits wide.
int KeyWordAddress(InterfaceType type, int keyNumber, int word);

// Internal memory byte that holds the status of Tendu key number k.
std::uint8_t StatusAddress(int keyNumber);

// How many bytes CheckLine waits for: the Rasmi line delivers a whole poll frame.
int CheckLineByteCount(InterfaceType type);

inline constexpr std::uint8_t CapacityCodeAddress = 0x01;

// Keys of the lock system for a capacity code 0 to 6; nothing for any other code.
std::optional<int> CapacityFromCode(std::uint8_t code);

// A transfer's run: C keys from key number A of the lock system and position P of the buffer.
struct TransferRun {
    int keyStart = 1;    // A
    int bufferStart = 1; // P
    int count = 64;      // C
};

// Reads the three decimal fields and checks the run against the buffer; raises a KeyCopyError
// with the message to show, before anything is sent or stored.
TransferRun ParseTransferRun(const QString& keyStartText, const QString& bufferStartText,
                             const QString& countText);

// Checks the run against the lock system's capacity (Kelvo, Rasmi).
void CheckCapacity(const TransferRun& run, int capacity);

// Checks that every key of the run lies inside the 16-bit key memory of the type.
void CheckKeyMemoryRange(const TransferRun& run, InterfaceType type);

} // namespace zrt::keycopy
