// The key buffer that keycopy holds while it runs: 999 positions, each a status byte and up to
// 16 key bytes. A status of 0 marks a free position.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace zrt::keycopy {

struct KeyRecord {
    std::uint8_t status = 0;
    std::array<std::uint8_t, 16> key{};

    bool operator==(const KeyRecord&) const = default;
};

class MemoryBuffer {
public:
    static constexpr int Positions = 999;

    static bool IsPosition(long long position) { return position >= 1 && position <= Positions; }

    // Positions are counted from 1, as the user sees them.
    KeyRecord& at(int position) { return records_.at(static_cast<std::size_t>(position - 1)); }
    const KeyRecord& at(int position) const {
        return records_.at(static_cast<std::size_t>(position - 1));
    }

    void Clear() { records_.fill(KeyRecord{}); }
    int UsedPositions() const;

    bool operator==(const MemoryBuffer&) const = default;

private:
    std::array<KeyRecord, Positions> records_{};
};

// The text of the occupied-positions label.
QString UsedPositionsText(int count);

} // namespace zrt::keycopy
