/*
 * Changes keys in the key memory and completes a waiting enrolment. The helpers hide where a
 * status lives, which depends on the key length. The reporting functions check the key number
 * themselves, while SetStatus, EraseKey and StoreKey index the arrays directly and rely on the
 * caller to have checked it with InTable. TakeDueKey runs no timer: an enrolment completes when it
 * is called at or after the due time.
 */
#include "KeyTable.h"

#include <algorithm>

namespace zrt::sim {

namespace {

// Fresh keys are made like the starting keys, from numbers no starting key uses.
constexpr int FreshKeySeries = 100000;

std::size_t Offset(const KeyMemory& memory, int keyNumber) {
    return static_cast<std::size_t>(keyNumber - 1) * static_cast<std::size_t>(memory.keyLength);
}

std::size_t InternalStatusAddress(int keyNumber) {
    return static_cast<std::size_t>(keyNumber - 1) % KeyMemory::InternalSize;
}

} // namespace

bool InTable(const KeyMemory& memory, int keyNumber) {
    return keyNumber >= 1 && keyNumber <= memory.TableKeys();
}

// InTable has to come first, because IsStored reads the key bytes without checking the number.
std::uint8_t ReportedStatus(const KeyMemory& memory, int keyNumber) {
    return InTable(memory, keyNumber) && memory.IsStored(keyNumber) ? memory.Status(keyNumber)
                                                                    : 0x00;
}

std::uint8_t ReportedType(const ControllerState& state, int keyNumber) {
    return InTable(state.keys, keyNumber) && state.keys.IsStored(keyNumber) ? state.reader.keyType
                                                                            : 0x00;
}

// Key 3 has its status at key memory byte 16 + 7 = 23 when keys are 8 bytes long, and at internal
// address 2 when they are 16.
void SetStatus(KeyMemory& memory, int keyNumber, std::uint8_t status) {
    if (memory.keyLength == 8)
        memory.keyBytes[Offset(memory, keyNumber) + 7] = status;
    else
        memory.internal[InternalStatusAddress(keyNumber)] = status;
}

void EraseKey(KeyMemory& memory, int keyNumber) {
    const auto begin =
        memory.keyBytes.begin() + static_cast<std::ptrdiff_t>(Offset(memory, keyNumber));
    // For 8-byte keys this clears the status in byte 7 as well, so only 16-byte keys need the
    // extra step below.
    std::fill(begin, begin + memory.keyLength, std::uint8_t{0});
    if (memory.keyLength != 8)
        SetStatus(memory, keyNumber, KeyMemory::FreeStatus);
}

// The key must hold at least keyLength bytes. The status goes last because with 8-byte keys it
// replaces byte 7 of the bytes just copied.
void StoreKey(KeyMemory& memory, int keyNumber, const std::vector<std::uint8_t>& key) {
    std::copy_n(key.begin(), memory.keyLength,
                memory.keyBytes.begin() + static_cast<std::ptrdiff_t>(Offset(memory, keyNumber)));
    SetStatus(memory, keyNumber, KeyMemory::ActiveStatus);
}

int FirstFreeKey(const KeyMemory& memory) {
    for (int k = 1; k <= memory.TableKeys(); ++k)
        if (!memory.IsStored(k))
            return k;
    // Key numbers start at 1, so 0 cannot be mistaken for a position.
    return 0;
}

bool TakeDueKey(ControllerState& state, std::chrono::steady_clock::time_point now) {
    KeyReader& reader = state.reader;
    if (!reader.pending || now < reader.pending->due)
        return false;
    const PendingEnrolment enrolment = *reader.pending;
    // Cleared before the outcome is known, so an enrolment is tried once: a full table or a
    // position outside it uses it up, and the key counter still advances.
    reader.pending.reset();
    // The first fresh key is made from number 100001, far above the 8192 positions of the largest
    // table.
    const std::vector<std::uint8_t> key =
        StartingKey(FreshKeySeries + ++reader.enrolled, state.keys.keyLength, KeyForm::AfterV06);
    switch (enrolment.kind) {
    case EnrolKind::Master:
        reader.masterKey = key;
        return true;
    case EnrolKind::NewKey:
        if (const int free = FirstFreeKey(state.keys); free != 0) {
            StoreKey(state.keys, free, key);
            return true;
        }
        return false;
    case EnrolKind::AtPosition:
        if (!InTable(state.keys, enrolment.keyNumber))
            return false;
        StoreKey(state.keys, enrolment.keyNumber, key);
        return true;
    }
    return false;
}

} // namespace zrt::sim
