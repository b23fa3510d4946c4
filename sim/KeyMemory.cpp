/*
 * Keeps keys as raw bytes in two arrays and works out position, status and counts from them on
 * every call. Nothing is cached, so a direct write to either array shows in the next count. The
 * key length picks the layout: the status lies inside an 8-byte key, but in the internal memory
 * for longer ones. MakeKeyMemory fills the arrays from StartingKey, and KeyDumpText turns them
 * into text.
 */
#include "KeyMemory.h"

#include "TransponderCode.h"
#include "protocol/FrameCodec.h"

#include <algorithm>

namespace zrt::sim {

namespace {

constexpr std::uint8_t DefaultCapacityCode = 6;

int CapacityOf(std::uint8_t code) {
    constexpr int Capacities[] = {16, 32, 64, 128, 256, 512, 999};
    // Codes above 6 give 0, which TableKeys takes as no limit; the default code 6 gives 999 keys.
    return code < std::size(Capacities) ? Capacities[code] : 0;
}

bool IsBarredOrFree(std::uint8_t status) {
    const int nibble = status >> 4;
    return nibble == 0x0 || nibble == 0x8 || nibble == 0xC || nibble == 0xE;
}

// Key numbers start at 1, so key 3 of 8 bytes begins at offset 16; 0 would become a huge unsigned
// offset.
std::size_t KeyOffset(int keyNumber, int keyLength) {
    return static_cast<std::size_t>(keyNumber - 1) * static_cast<std::size_t>(keyLength);
}

} // namespace

std::array<std::uint8_t, KeyMemory::InternalSize> KeyMemory::FreshInternalMemory() {
    std::array<std::uint8_t, InternalSize> memory{};
    memory.fill(FreeStatus);
    memory[CapacityCodeAddress] = DefaultCapacityCode;
    return memory;
}

int KeyMemory::TableKeys() const {
    const int whole = static_cast<int>(KeyMemorySize) / keyLength;
    if (keyLength != 8)
        return whole;
    const int capacity = CapacityOf(internal[CapacityCodeAddress]);
    return capacity > 0 ? std::min(capacity, whole) : whole;
}

const std::uint8_t* KeyMemory::Key(int keyNumber) const {
    return keyBytes.data() + KeyOffset(keyNumber, keyLength);
}

std::uint8_t KeyMemory::Status(int keyNumber) const {
    if (keyLength == 8)
        return Key(keyNumber)[7];
    // Statuses repeat every 256 keys: keys 1 and 257 share byte 0, so changing one changes both.
    return internal[static_cast<std::size_t>(keyNumber - 1) % InternalSize];
}

bool KeyMemory::IsStored(int keyNumber) const {
    const std::uint8_t* key = Key(keyNumber);
    if (std::all_of(key, key + keyLength, [](std::uint8_t byte) { return byte == 0; }))
        return false;
    // Status FF means free only for 16-byte keys; an 8-byte key ending in FF still counts as
    // stored.
    return keyLength == 8 || Status(keyNumber) != FreeStatus;
}

bool KeyMemory::IsActive(int keyNumber) const {
    return IsStored(keyNumber) && !IsBarredOrFree(Status(keyNumber));
}

int KeyMemory::StoredKeys() const {
    int count = 0;
    for (int k = 1; k <= TableKeys(); ++k)
        count += IsStored(k) ? 1 : 0;
    return count;
}

int KeyMemory::ActiveKeys() const {
    int count = 0;
    for (int k = 1; k <= TableKeys(); ++k)
        count += IsActive(k) ? 1 : 0;
    return count;
}

std::vector<std::uint8_t> StartingKey(int keyNumber, int keyLength, KeyForm form) {
    // Distinct serial numbers under one customer code, spread over all 32 bits.
    const std::uint64_t serial =
        (0x00100000ull + static_cast<std::uint64_t>(keyNumber) * 2654435761ull) & 0xFFFFFFFFull;
    std::uint64_t code = TransponderCode((0x3Cull << 32) | serial);
    if (form == KeyForm::UpToV05)
        code = UpToV05Form(code, KeyMemory::ActiveStatus);
    std::vector<std::uint8_t> key(static_cast<std::size_t>(keyLength), 0);
    // Lowest byte first, so the code's top byte lands in key byte 7, where Status looks for 8-byte
    // keys.
    for (int j = 0; j < 8; ++j)
        key[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(code >> (8 * j));
    for (int j = 8; j < keyLength; ++j)
        key[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(keyNumber * 31 + j);
    return key;
}

KeyMemory MakeKeyMemory(int keyLength, int count, KeyForm form, std::uint8_t capacityCode) {
    KeyMemory memory;
    memory.keyLength = keyLength;
    memory.internal[KeyMemory::CapacityCodeAddress] = capacityCode;
    for (int k = 1; k <= count; ++k) {
        const std::vector<std::uint8_t> key = StartingKey(k, keyLength, form);
        std::copy(key.begin(), key.end(),
                  memory.keyBytes.begin() + static_cast<std::ptrdiff_t>(KeyOffset(k, keyLength)));
        // Key 2's status overwrites the capacity code at address 1, which is harmless here because
        // TableKeys ignores that code unless keys are 8 bytes long.
        if (keyLength != 8)
            memory.internal[static_cast<std::size_t>(k - 1) % KeyMemory::InternalSize] =
                KeyMemory::ActiveStatus;
    }
    return memory;
}

std::string KeyDumpText(const KeyMemory& memory) {
    std::string text = "key-length " + std::to_string(memory.keyLength) + "\n";
    text +=
        "internal " + protocol::BytesToHex(memory.internal.data(), memory.internal.size()) + "\n";
    // Walks the whole key memory, 8192 positions for 8-byte keys, so keys beyond the table's
    // capacity are listed too.
    const int keys = static_cast<int>(KeyMemory::KeyMemorySize) / memory.keyLength;
    for (int k = 1; k <= keys; ++k) {
        const std::uint8_t* key = memory.Key(k);
        if (std::all_of(key, key + memory.keyLength, [](std::uint8_t byte) { return byte == 0; }))
            continue;
        text += std::to_string(k) + " " +
                protocol::BytesToHex(key, static_cast<std::size_t>(memory.keyLength)) + "\n";
    }
    return text;
}

} // namespace zrt::sim
