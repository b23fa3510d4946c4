// The controller's key table as memory: the key memory (16-bit byte addresses, one block of 8 or
// 16 bytes per key) and the 256-byte internal memory (capacity code at 01; for 16-byte keys the
// status of key k at (k - 1) mod 256). The memory commands read and write it byte for byte, and
// the key commands of the configuration program count and read the same keys.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zrt::sim {

enum class KeyForm { AfterV06, UpToV05 };

struct KeyMemory {
    static constexpr std::size_t KeyMemorySize = 0x10000;
    static constexpr std::size_t InternalSize = 0x100;
    static constexpr std::uint8_t CapacityCodeAddress = 0x01;
    static constexpr std::uint8_t FreeStatus = 0xFF;
    static constexpr std::uint8_t ActiveStatus = 0xA0;

    int keyLength = 8;
    std::vector<std::uint8_t> keyBytes = std::vector<std::uint8_t>(KeyMemorySize, 0x00);
    std::array<std::uint8_t, InternalSize> internal = FreshInternalMemory();

    static std::array<std::uint8_t, InternalSize> FreshInternalMemory();

    // Keys the table walks: the capacity for 8-byte keys (what the key memory holds when the
    // capacity code means no number), every key of the key memory for 16-byte keys.
    int TableKeys() const;
    const std::uint8_t* Key(int keyNumber) const;
    // 16-byte keys: the internal memory byte; 8-byte keys: key byte 7.
    std::uint8_t Status(int keyNumber) const;
    // A key is stored when its bytes are not all 0 and, for 16-byte keys, its status is not free.
    bool IsStored(int keyNumber) const;
    // Stored and neither free nor barred (status high nibble 0, 8, C or E).
    bool IsActive(int keyNumber) const;
    int StoredKeys() const;
    int ActiveKeys() const;
};

// The key of number k that a simulator started with --keys holds: a valid transponder code in
// key bytes 0 to 7 (in the form asked), and for 16-byte keys eight further bytes of its own.
std::vector<std::uint8_t> StartingKey(int keyNumber, int keyLength, KeyForm form);

// A memory holding keys 1 to count, each active.
KeyMemory MakeKeyMemory(int keyLength, int count, KeyForm form, std::uint8_t capacityCode);

// Text for tests and people: "key-length L", "internal" and its 256 bytes in hex, then one line
// "k HEX" for every key whose bytes are not all 0, in key order.
std::string KeyDumpText(const KeyMemory& memory);

} // namespace zrt::sim
